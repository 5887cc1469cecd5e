// The tree screen in a real window (run under Xvfb), driven with xdotool after a new quest: the
// panel slides in, tabs and paging, buying and hanging, the cannot-place sign, an unaffordable
// product, moving and throwing away, a garland with its two clicks and a right click that hangs
// it back, the top star at the top only and only once, the eye button and PLAY. Once by night
// (with Santa) and once by day (with the sun). Screenshots go to
// <build>/tests/windowed_tree_shots/; frame figures are printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "screen/TProfileManager.h"
#include "game/GameEnv.h"
#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "platform/Clock.h"
#include "platform/Draw.h"
#include "platform/Platform.h"
#include "game/WindowDriver.h"
#include "tree/TElementChoinki.h"
#include "tree/TreeTestEnv.h"
#include "tree/TSanta.h"
#include "tree/TTreeScreen.h"

namespace {

namespace fs = std::filesystem;
using gametest::Script;
using windowtest::clickAt;
using windowtest::moveTo;
using windowtest::xdo;

// The tree shots get a folder of their own below the build folder, apart from those of the other
// window tests.
std::string shotDir() { return std::string(QM_BINARY_DIR) + "/tests/windowed_tree_shots"; }
// Null until the test sets it from startInWindow. The steps of a visit use it without a check, so
// a visit may only run after that.
windowtest::ShotMouse* shots = nullptr;

using treetest::onTree;
using treetest::Pt;
using treetest::treePoint;

// The screen is looked up at each call, so the steps hold no reference of their own to it.
TTreeScreen& ts() { return *treeScreen; }
TProfile& prof() { return gametest::profile(); }

// Product slots lie in one column at x = 50, one height of the pole picture apart: slot 0 is at y
// = 127, slot 1 one picture height lower. The index counts from the first visible slot, so what it
// holds depends on the tab and the page.
Pt slot(int i) { return {50, 127 + i * plat::imageHeight(ts().pole)}; }
// Half the size of the inactive tab picture is added to the tab's own position, so the click lands
// in the middle of the tab instead of on its corner. An index outside the categories throws from
// at().
Pt tab(int i) {
    const auto& k = ts().kategorie.at(static_cast<std::size_t>(i));
    return {static_cast<int>(k->dim.x) + plat::imageWidth(ts().inactiveImg[0]) / 2,
            static_cast<int>(k->dim.y) + plat::imageHeight(ts().inactiveImg[0]) / 2};
}
// The position of the widget is used as it is, with no half size added as for tabs. An unknown id
// gives the point (0, 0), so the click goes astray and the script stops at the next step that
// waits for its effect.
Pt widget(const char32_t* id) {
    auto w = ts().Gui->getItem(id);
    if (!w) return {};
    return {static_cast<int>(w->dim.x), static_cast<int>(w->dim.y)};
}
// Points are whole virtual coordinates; the turn into window pixels happens in clickAt.
void click(Pt p) { clickAt(static_cast<float>(p.x), static_cast<float>(p.y)); }
void hover(Pt p) { moveTo(static_cast<float>(p.x), static_cast<float>(p.y)); }

// The object added last, which in a visit is the ornament just hung. Null when the tree is empty
// or when that object is of another type, so steps may only follow the pointer after something was
// hung.
std::shared_ptr<TElementChoinki> last() {
    return prof().all.empty() ? nullptr : std::dynamic_pointer_cast<TElementChoinki>(prof().all.back());
}
// The data's offsets lead from the stored position to the point to grab, so a click there picks
// the ornament up again.
Pt centreOf(const TElementChoinki& o) {
    return {static_cast<int>(o.x) + o.data->getXAd(), static_cast<int>(o.y) + o.data->getYAd()};
}
// Looks through the whole profile, since the rule of a single top star concerns the tree and not
// just the object hung last.
int topStars() {
    int n = 0;
    for (auto& o : prof().all)
        if (auto oz = std::dynamic_pointer_cast<TOzdobka>(o); oz && oz->data->isTopStar()) ++n;
    return n;
}

// One visit through every shop moment; each kept as <prefix>_NN_name.png.
void playVisit(const std::string& prefix, bool night) {
    // The steps form one chain in which each relies on the balance and the tree left by those
    // before. The stars go 10, 8 after the bauble, 10 after the refund, 7 after the garland and 2
    // after the top star, so a changed price or a moved step shifts the later figures too.
    prof().QUEST_startNew();
    // The quest level decides the time of day: 1 gives night and 4 gives day, which the first step
    // checks on the running screen.
    prof().nrLeveluQuest = night ? 1 : 4;
    // A failed ASSERT leaves only the function it stands in: here this visit, inside a step just
    // that step.
    ASSERT_EQ(prof().stars, 10);
    Script s;
    // 12000 frames at most, so a step whose condition never comes true ends the visit instead of
    // hanging it.
    s.frameLimit = 60 * 200;
    // Only names the shot. The picture is grabbed when the next frame draws its cursor and written
    // by store() after that, so a second name given before then would replace the first.
    auto shot = [&](const std::string& n) { shots->wanted = prefix + "_" + n; };
    Pt a, b, p1, p2, chainMid;
    int starsBefore = 0;
    int drawCalls = 0, quads = 0;
    // Runs beside the steps. The two maxima are kept apart, so they may come from different
    // frames.
    s.everyFrame = [&] {
        shots->store();
        const plat::FrameStats st = plat::lastFrameStats();
        drawCalls = std::max(drawCalls, st.drawCalls);
        quads = std::max(quads, st.quads);
    };
    s.at("scene set", [] { return true; }, [&] { EXPECT_EQ(ts().isNight(), night); })
        .at("panel half way", [] { return ts()._per >= 0.5f; }, [&] { shot("00_panel_sliding_in"); })
        .at("panel in", [] { return ts().per == 1.f; }, [&] { shot("01_panel_in"); })
        .after(5, "lights tab", [] { click(tab(2)); })
        .at("lights shown", [] { return ts().pickedCat == ts().kategorie[2]; }, [&] { shot("02_tab_lights"); })
        .after(5, "bulbs tab", [] { click(tab(0)); })
        .at("bulbs shown", [] { return ts().pickedCat == ts().kategorie[0] && ts().canBeNext(); },
            [] { click(widget(U"next")); })
        .at("paged", [] { return ts().startowy == 1; }, [&] { shot("03_paged_next"); })
        .after(5, "prev", [] { click(widget(U"prev")); })
        .at("paged back", [] { return ts().startowy == 0; }, [] { click(slot(0)); })
        // A bauble the balance covers, first over a spot where it may not hang.
        .at("bauble taken", [] { return ts().picked != nullptr; },
            [&] {
                // The points are worked out here and kept in variables of the visit, because later
                // steps hover and click at the same places.
                a = treePoint(430, 330);
                b = treePoint(520, 420);
                // Makes sure the spot really is off the tree; otherwise the refusal tested next
                // would mean nothing.
                ASSERT_FALSE(onTree(660, 300));
                hover({660, 300});
            })
        .after(10, "cannot place", [&] { shot("04_cannot_place_sign"); })
        .after(2, "click refused", [] { click({660, 300}); })
        .after(8, "still carried", [&] {
            // The refused click neither drops the bauble nor charges for it.
            EXPECT_TRUE(ts().picked);
            EXPECT_EQ(prof().stars, 10);
            hover(a);
        })
        .after(10, "carried over the tree", [&] { shot("05_carried_over_tree"); })
        .after(2, "hang", [&] { click(a); })
        .at("hung", [] { return !ts().picked; },
            [&] {
                // The bauble costs 2 and is paid when it is hung, not when it is taken from the
                // panel.
                EXPECT_EQ(prof().stars, 8);
                ASSERT_EQ(prof().all.size(), 1u);
            })
        .after(30, "hung shot", [&] { shot("06_bauble_hung"); })
        // Moved without charge.
        .after(2, "pick up", [&] { click(centreOf(*last())); })
        .at("moving", [] { return ts().pickedOb != nullptr; }, [&] { hover(b); })
        .after(10, "moving shot", [&] { shot("07_moving_ornament"); })
        .after(2, "drop", [&] { click(b); })
        .at("dropped", [] { return !ts().pickedOb; },
            [&] {
                // The balance stays at 8, and the ornament now stands at the x of the click.
                EXPECT_EQ(prof().stars, 8);
                EXPECT_EQ(static_cast<int>(last()->x), b.x);
            })
        // Thrown away and refunded.
        .after(20, "pick up again", [&] { click(centreOf(*last())); })
        .at("moving again", [] { return ts().pickedOb != nullptr; }, [] { hover({750, 560}); })
        .after(40, "over the trash", [&] { shot("08_over_trash_can"); })
        .after(2, "throw away", [] { click({750, 560}); })
        .at("thrown", [] { return !ts().pickedOb; },
            [&] {
                // The full price of 2 comes back and the object leaves the profile.
                EXPECT_EQ(prof().stars, 10);
                EXPECT_TRUE(prof().all.empty());
            })
        // A garland: two clicks, paid at the second.
        .after(30, "chains tab", [] { click(tab(3)); })
        .at("chains shown", [] { return ts().pickedCat == ts().kategorie[3] && ts().per == 1.f; },
            [] { click(slot(0)); })
        .at("chain taken", [] { return ts().picked != nullptr && ts().chainStep == 1; },
            [&] {
                p1 = treePoint(405, 300);
                p2 = treePoint(485, 305);
                hover(p1);
            })
        .after(10, "first point", [&] { click(p1); })
        .at("first point set", [] { return ts().chainStep == 0; },
            [&] {
                // The first click only fixes one end: chainStep falls from 1 to 0 and nothing is
                // paid yet.
                EXPECT_EQ(prof().stars, 10);
                hover(p2);
            })
        .after(10, "garland preview", [&] { shot("09_garland_second_point"); })
        .after(2, "second point", [&] { click(p2); })
        .at("garland hung", [] { return !ts().picked; },
            [&] {
                // The second click takes the 3 stars for the garland.
                EXPECT_EQ(prof().stars, 7);
                auto c = std::dynamic_pointer_cast<TLancuch>(last());
                ASSERT_TRUE(c);
                auto* d = dynamic_cast<TLancuchData*>(c->data.get());
                // The links are computed from the ends the garland really got. The middle one is a
                // point on the garland itself, which the straight line between the ends may miss,
                // so the click that lifts it has something to hit.
                const auto pts = d->linkPoints(c->x1, c->y1, c->x2, c->y2);
                chainMid = {static_cast<int>(pts[pts.size() / 2].first), static_cast<int>(pts[pts.size() / 2].second)};
            })
        .after(30, "garland shot", [&] { shot("10_garland_hung"); })
        // Taken from the tree and given back with a right click.
        .after(2, "lift garland", [&] { click(chainMid); })
        .at("garland lifted", [] { return ts().przesuwamLancuch == 1; }, [&] { hover({chainMid.x + 30, chainMid.y}); })
        .after(10, "lifted shot", [&] { shot("11_garland_lifted"); })
        .after(2, "right click", [] { xdo("click 3"); })
        .at("given back", [] { return !ts().picked; },
            [&] {
                // Lifting and giving back cost nothing, and the garland is the last object of the
                // tree again.
                EXPECT_EQ(prof().stars, 7);
                EXPECT_TRUE(std::dynamic_pointer_cast<TLancuch>(last()));
            })
        .after(20, "given back shot", [&] { shot("12_garland_given_back"); })
        // The top star: only at the top.
        .after(2, "ornaments tab", [] { click(tab(1)); })
        .at("ornaments shown", [] { return ts().pickedCat == ts().kategorie[1] && ts().per == 1.f; },
            [] { click(slot(0)); })
        .at("star taken", [] { return ts().picked && ts().picked->isTopStar(); },
            [&] { hover(treePoint(458, 260)); })
        .after(10, "star away from the top", [&] { shot("13_top_star_not_here"); })
        .after(2, "click refused", [&] { click(treePoint(458, 260)); })
        .after(8, "still carried", [&] {
            // Away from the top the star stays in hand; the pointer then goes close to the top,
            // but not exactly onto it.
            EXPECT_TRUE(ts().picked);
            hover({466, 108});
        })
        .after(10, "star at the top", [&] { shot("14_top_star_preview"); })
        .after(2, "hang star", [] { click({466, 108}); })
        .at("star hung", [] { return !ts().picked; },
            [&] {
                // The star costs 5, which leaves 2. The click was at (466, 108) and the star hangs
                // at (458, 100), so a click near the top is pulled to the one fixed place.
                EXPECT_EQ(prof().stars, 2);
                EXPECT_EQ(static_cast<int>(last()->x), 458);
                EXPECT_EQ(static_cast<int>(last()->y), 100);
            })
        // Not covered by the balance: cannot be taken.
        .after(20, "bulbs tab", [] { click(tab(0)); })
        .at("bulbs", [] { return ts().pickedCat == ts().kategorie[0]; }, [] { click(slot(3)); })
        .after(10, "not taken", [&] {
            // With 2 stars left, the fourth bulb stays in the panel.
            EXPECT_FALSE(ts().picked);
            shot("15_unaffordable_not_taken");
        })
        // More stars through the debug key, then a second top star replaces the first.
        .after(2, "stars key", [&] {
            // The empty file is made before the key is sent and removed at the end of the visit.
            // The balance is noted before the key too, since the next step waits for it to rise.
            std::FILE* f = std::fopen("cheats.txt", "w");
            if (f) std::fclose(f);
            starsBefore = prof().stars;
            xdo("key c");
        })
        .at("stars added", [&] { return prof().stars > starsBefore; },
            [&] {
                // The second star costs 6, so the balance is raised to at least that. It is noted
                // again afterwards, so the exchange is reckoned from the amount really held.
                if (prof().stars < 6) prof().stars = 6;
                starsBefore = prof().stars;
                click(tab(1));
            })
        .at("ornaments again", [] { return ts().pickedCat == ts().kategorie[1]; }, [] { click(slot(1)); })
        .at("second star taken", [] { return ts().picked != nullptr; }, [] { click({458, 100}); })
        .at("second star hung", [] { return !ts().picked; },
            [&] {
                // Hanging the second star removes the first and refunds its 5: from a balance of 6
                // the exchange leaves 6 - 6 + 5 = 5.
                EXPECT_EQ(topStars(), 1);
                EXPECT_EQ(prof().stars, starsBefore - 6 + 5);
            })
        .after(30, "one star", [&] { shot("16_top_star_exchanged"); })
        // A light for the glow.
        .after(2, "lights tab", [] { click(tab(2)); })
        .at("lights", [] { return ts().pickedCat == ts().kategorie[2]; }, [] { click(slot(0)); })
        .at("light taken", [] { return ts().picked != nullptr; }, [&] { click(treePoint(440, 420)); })
        .at("light hung", [] { return !ts().picked; }, [] {})
        // The eye button hides the panel; a click on the scene brings it back.
        .after(30, "eye", [] { click(widget(U"eye")); })
        .at("panel hidden", [] { return ts().per == 0.f && ts().koszPer == 0.f; },
            [&] {
                // Santa's time is set to the present, and the next step waits until he is past
                // 0.35 of his way. By day that step passes at once without touching him.
                if (night) ts().santa->time = plat::millisecs();
                shot("17_eye_panel_hidden");
            })
        .at("scene", [&] { return !night || ts().santa->per > 0.35f; },
            [&] { shot(night ? "18_night_santa_smoke_snow" : "18_day_sun_smoke_snow"); })
        .after(5, "scene click", [] { click({620, 120}); })
        .at("panel back", [] { return ts().per == 1.f; }, [] { click(widget(U"play")); });
    // mainLoop returns only after the last step has pressed PLAY or the script has given up. The
    // script is a local object, so it has to be uninstalled before the visit ends.
    s.install();
    const UString r = ts().mainLoop();
    Script::uninstall();
    // An unfinished script names the step it was waiting for, which is the place to start looking.
    EXPECT_TRUE(s.finished()) << prefix << " stopped at " << s.pending();
    EXPECT_EQ(plat::toUtf8(r), "MAIN-GAME");
    fs::remove("cheats.txt");
    std::printf("frame figures of the %s visit (%dx%d window): GL draw calls per frame %d (max), quads %d\n",
                prefix.c_str(), plat::graphicsWidth(), plat::graphicsHeight(), drawCalls, quads);
}

}  // namespace

TEST(TreeWindow, NewQuestDecoratedByNightAndByDay) {
    shots = windowtest::startInWindow(shotDir());
    ASSERT_TRUE(shots);
    treeTutorialHooks = {};  // the shop alone: the tutorial's hints have their own window test
    playVisit("night", true);
    playVisit("day", false);
    // Every ornament of the catalogue on one tree, by night: how they read at 800 x 600.
    prof().QUEST_startNew();
    // Level 1 again, for the night scene.
    prof().nrLeveluQuest = 1;
    int n = 0;
    // Spreads the ornaments over x 330 to 589 and y 150 to 529 without random numbers, so each run
    // gives the same picture. For i = 11, 583 % 260 = 63 and 407 % 380 = 27, giving (393, 177).
    auto spot = [&](int i) { return treePoint(330 + (i * 53) % 260, 150 + (i * 37) % 380); };
    for (auto* list : {&listaBombek, &listaOzdobek, &listaLampek})
        for (const auto& d : *list) {
            // Top stars all go to the fixed place at the top and use up no index of the spread.
            const Pt p = d->isTopStar() ? Pt{458, 100} : spot(n++);
            prof().addObject(createOrnament(d, {p.x, p.y}));
        }
    // The index runs on from the ornaments, so garlands start at fresh spots; each reaches 70 to
    // the right and 8 down.
    for (const auto& d : listaLancuchow) {
        const Pt a = spot(n++);
        prof().addObject(createLancuch(d, a.x, a.y, a.x + 70, a.y + 8));
    }
    // Decorations stand 62 apart in two rows, even ones at y = 575 and odd ones at 515: number 3
    // is at (306, 515).
    for (std::size_t i = 0; i < listaDekorow.size(); ++i)
        prof().addObject(createDekor(listaDekorow[i], 120 + static_cast<int>(i) * 62, i % 2 ? 515 : 575));
    Script all;
    // The shot needs store() here as well, and the 5 frames before PLAY give it time to be
    // written.
    all.everyFrame = [] { shots->store(); };
    all.after(150, "every ornament", [] { shots->wanted = "night_19_every_ornament"; })
        .after(5, "play", [] { click(widget(U"play")); });
    all.install();
    EXPECT_EQ(plat::toUtf8(ts().mainLoop()), "MAIN-GAME");
    Script::uninstall();
    // Each visit keeps 19 shots, numbered 00 to 18, and the full tree adds one: 2 * 19 + 1 = 39.
    // Only names whose file was written are counted.
    EXPECT_EQ(shots->saved.size(), 39u);
    // What PLAY saved comes back the same after reading the profile anew.
    TProfileData entry;
    // The url alone is enough to find the saved profile.
    entry.url = prof().url;
    const TProfileRef again = loadProfile(entry);
    // The sizes must agree first, because the loop reads both lists by the same index. Order
    // counts as well: each object is compared with the one at its own place.
    ASSERT_EQ(again->all.size(), prof().all.size());
    for (std::size_t i = 0; i < again->all.size(); ++i)
        EXPECT_EQ(again->all[i]->getPosString(), prof().all[i]->getPosString());
}
