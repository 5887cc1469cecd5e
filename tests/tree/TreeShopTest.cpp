// The tree screen run as the game runs it (whole start-up, the real resource folder) on the
// headless backend, driven with the mouse: buying and hanging, refused spots, moving, the trash
// can and its refunds, garlands, the top star, paging, the eye button, PLAY and its gate, and the
// day or night scene by quest level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "framework/TDeltaTime.h"
#include "screen/TEkran.h"
#include "screen/TGlobalSnd.h"
#include "framework/TMouse.h"
#include "screen/TProfileManager.h"
#include "framework/TSnow.h"
#include "framework/TZBuffer.h"
#include "game/GameEnv.h"
#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "platform/Clock.h"
#include "platform/Draw.h"
#include "platform/Headless.h"
#include "platform/System.h"
#include "tree/TElementChoinki.h"
#include "tree/TSanta.h"
#include "tree/TTreeScreen.h"
#include "tree/TreeTestEnv.h"

namespace {

using treetest::onTree;
using treetest::Pt;
using treetest::treePoint;

// Dereferences the global screen pointer afresh on each call, so it may only be used once start-up
// has created the screen.
TTreeScreen& ts() { return *treeScreen; }

// Each test starts from a new quest at level 1 with ten stars, nothing carried, the first category
// open and the panel fully out. Tests then click at screen points and read the screen's and the
// profile's fields directly.
class TreeShop : public ::testing::Test {
protected:
    // Not owned here. Tests change the balance, the quest level and the hung objects through this
    // pointer, and the screen sees those changes at once.
    TProfile* prof = nullptr;

    // The quest level is set before prepare(), because prepare() picks the day or night scene from
    // it. Level 1 gives the night scene.
    void SetUp() override {
        gametest::startGame();
        prof = &gametest::profile();
        prof->QUEST_startNew();
        prof->nrLeveluQuest = 1;
        treeTutorialHooks = {};
        // Both carry slots are emptied so that the first click of a test picks something up
        // instead of trying to hang a leftover.
        ts().picked = nullptr;
        ts().pickedOb = nullptr;
        ts().prepare();
        ts().pickCategory(ts().kategorie.at(0));
        frames(120);  // fade-in, then the panel slides in
        // The slot and tab points are only right with the panel fully out. A fatal failure here
        // keeps the test body from running.
        ASSERT_EQ(ts().per, 1.f);
    }
    // The hooks are global, and a test may install lambdas that capture its locals by reference.
    // They must be gone before another test's passes could call them.
    void TearDown() override { treeTutorialHooks = {}; }

    // One pass of the screen's loop body.
    void frame() {
        // Drawing comes before the controls, so whatever a click changes in this pass is first
        // drawn by the next call. A test that sets a field directly sees it drawn in the same
        // call.
        ts().update();
        ts().draw();
        plat::flip(true);
        ts()._controlGUI();
        ts()._controlKEYBOARD();
        ts()._controlMOUSE();
    }
    // Also the way to let time pass, since the headless clock moves on with the passes.
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Only moves the pointer, converting screen units to window units. No pass is run, so the
    // caller needs a frame() before the screen can react.
    void at(Pt p) { plat::headless::mouseMoveVirtual(gametest::winX(p.x), gametest::winY(p.y)); }
    // Hover, press and release each get a pass of their own, so the screen sees every button state
    // in turn. Button 1 is the left one, 2 the right one.
    void click(Pt p, int button = 1) {
        at(p);
        frame();
        plat::headless::mousePress(button);
        frame();
        plat::headless::mouseRelease(button);
        frame();
    }
    // Slots are stacked by the height of the slot background, so slot 2 lies two such heights
    // below y 127.
    Pt slot(int i) const { return {50, 127 + i * plat::imageHeight(ts().pole)}; }
    // Five units inside the tab's stored position, to land on the tab and not on its edge. A bad
    // index throws from at().
    Pt tab(int i) const {
        const auto& k = ts().kategorie.at(static_cast<std::size_t>(i));
        return {static_cast<int>(k->dim.x) + 5, static_cast<int>(k->dim.y) + 5};
    }
    // An unknown id gives a default point instead of failing the test.
    Pt widget(const char32_t* id) const {
        auto w = ts().Gui->getItem(id);
        return w ? Pt{static_cast<int>(w->dim.x), static_cast<int>(w->dim.y)} : Pt{};
    }
    // Newly hung objects go to the end of the list, so this is the latest one. It is null for an
    // empty tree and also when the last object is of another type.
    std::shared_ptr<TElementChoinki> last() const {
        return prof->all.empty() ? nullptr : std::dynamic_pointer_cast<TElementChoinki>(prof->all.back());
    }
    // The stored position is not the point to grab an object by; the offsets from its product data
    // lead there. Fractions are cut off.
    static Pt centreOf(const TElementChoinki& o) {
        return {static_cast<int>(o.x) + o.data->getXAd(), static_cast<int>(o.y) + o.data->getYAd()};
    }
    static constexpr Pt kTrash{750, 560};
    static constexpr Pt kOffTree{660, 300};
};

TEST_F(TreeShop, BuyHangMoveAndThrowAwayWithTheRightCharges) {
    // Holds up every later refusal in this test: if the point were on the tree, a click there
    // would hang the bauble.
    ASSERT_FALSE(onTree(kOffTree.x, kOffTree.y));
    const Pt a = treePoint(430, 330), b = treePoint(520, 420);
    click(slot(0));
    ASSERT_TRUE(ts().picked);
    // Read while the product is carried, because picked is empty after hanging.
    const int price = ts().picked->cena;
    // A refused spot: nothing happens.
    click(kOffTree);
    EXPECT_TRUE(ts().picked);
    EXPECT_EQ(prof->stars, 10);
    EXPECT_TRUE(prof->all.empty());
    // Hung where clicked, paid on hanging.
    click(a);
    EXPECT_FALSE(ts().picked);
    EXPECT_EQ(ts().EVENT_TREE_PUT, 1);
    EXPECT_EQ(prof->stars, 10 - price);
    ASSERT_EQ(prof->all.size(), 1u);
    EXPECT_EQ(static_cast<int>(last()->x), a.x);
    EXPECT_EQ(static_cast<int>(last()->y), a.y);
    EXPECT_TRUE(std::dynamic_pointer_cast<TBombka>(last()));
    // Moved for free.
    frames(30);
    click(centreOf(*last()));
    // An object lifted off the tree is held in pickedOb, while a product fresh from a slot is held
    // in picked. Only the latter is charged when hung.
    ASSERT_EQ(ts().pickedOb, last());
    click(kOffTree);
    EXPECT_EQ(ts().pickedOb, last()) << "dropped off the tree";
    click(b);
    EXPECT_FALSE(ts().pickedOb);
    EXPECT_EQ(static_cast<int>(last()->x), b.x);
    EXPECT_EQ(prof->stars, 10 - price);
    // Thrown away: its price comes back.
    frames(30);
    click(centreOf(*last()));
    ASSERT_TRUE(ts().pickedOb);
    click(kTrash);
    EXPECT_FALSE(ts().pickedOb);
    EXPECT_TRUE(prof->all.empty());
    // 10 - price after buying, and the refund of the full price makes it 10 again.
    EXPECT_EQ(prof->stars, 10);
}

TEST_F(TreeShop, OnlyWhatTheBalanceCoversCanBeTakenAndARightClickDropsItFree) {
    const int price = ts().kategorie[0]->produkty[0]->cena;
    // Tests both sides of the limit: price - 1 must be refused, and exactly price must be enough.
    prof->stars = price - 1;
    click(slot(0));
    EXPECT_FALSE(ts().picked) << "one star short";
    prof->stars = price;
    click(slot(0));
    ASSERT_TRUE(ts().picked);
    click(slot(0), 2);
    EXPECT_FALSE(ts().picked);
    // Taking a product charges nothing, so dropping it has nothing to give back.
    EXPECT_EQ(prof->stars, price);
    click(slot(0));
    click(treePoint(450, 350));
    EXPECT_EQ(prof->stars, 0) << "a price equal to the balance";
    EXPECT_EQ(prof->all.size(), 1u);
}

TEST_F(TreeShop, GarlandTakesTwoClicksIsPaidAtTheSecondAndComesBackOnARightClick) {
    click(tab(3));
    ASSERT_EQ(ts().pickedCat, ts().kategorie[3]);
    click(slot(0));
    ASSERT_TRUE(ts().picked);
    const int price = ts().picked->cena;
    // Nominally far is 125 units from p1 and p2 about 80, on either side of the 100 limit. The
    // asserts below measure the points actually returned.
    const Pt p1 = treePoint(405, 300), far = treePoint(530, 300), p2 = treePoint(485, 305);
    ASSERT_GT(std::hypot(far.x - p1.x, far.y - p1.y), 100.0);
    ASSERT_LE(std::hypot(p2.x - p1.x, p2.y - p1.y), 100.0);
    click(p1);
    // Step 0 means that the first end is fixed and the second is awaited.
    EXPECT_EQ(ts().chainStep, 0);
    EXPECT_EQ(prof->stars, 10) << "nothing paid at the first point";
    click(far);
    EXPECT_TRUE(ts().picked) << "second point more than 100 away";
    click(p2);
    EXPECT_FALSE(ts().picked);
    EXPECT_EQ(prof->stars, 10 - price);
    auto c = std::dynamic_pointer_cast<TLancuch>(last());
    ASSERT_TRUE(c);
    // The position is stored as four numbers, x1 y1 x2 y2, so the comparison shows that both ends
    // are exactly where they were clicked.
    EXPECT_EQ(c->getPosString(), plat::formatG9(p1.x) + U" " + plat::formatG9(p1.y) + U" " +
                                     plat::formatG9(p2.x) + U" " + plat::formatG9(p2.y));
    // Lifted from the tree: carried again as a product, without a new charge.
    auto* d = dynamic_cast<TLancuchData*>(c->data.get());
    // A garland is grabbed by one of its links, so the click point comes from the computed link
    // positions, here the middle one.
    const auto links = d->linkPoints(c->x1, c->y1, c->x2, c->y2);
    const Pt mid{static_cast<int>(links[links.size() / 2].first), static_cast<int>(links[links.size() / 2].second)};
    frames(5);
    click(mid);
    // A lifted garland goes back into picked like a new product. This flag tells the two apart:
    // with 1 it is already paid, so hanging is free and the trash can refunds it.
    EXPECT_EQ(ts().przesuwamLancuch, 1);
    EXPECT_TRUE(prof->all.empty());
    // A right click hangs the paid garland back where it was.
    click(mid, 2);
    EXPECT_FALSE(ts().picked);
    ASSERT_EQ(prof->all.size(), 1u);
    // The very same object returns to the list, not a new one with equal values.
    EXPECT_EQ(last(), c);
    EXPECT_EQ(prof->stars, 10 - price);
    // Lifted and re-hung elsewhere is free; lifted and thrown away is refunded.
    frames(5);
    click(mid);
    // Re-hanging needs both ends again: this click sets the first, the next one the second.
    click(p2);
    click(treePoint(480, 380));
    EXPECT_EQ(prof->stars, 10 - price);
    ASSERT_EQ(prof->all.size(), 1u);
    c = std::dynamic_pointer_cast<TLancuch>(last());
    // The garland now hangs elsewhere, so the old link points no longer hit it and are worked out
    // anew.
    const auto links2 = d->linkPoints(c->x1, c->y1, c->x2, c->y2);
    frames(5);
    click({static_cast<int>(links2[0].first), static_cast<int>(links2[0].second)});
    ASSERT_EQ(ts().przesuwamLancuch, 1);
    frames(30);
    click(kTrash);
    EXPECT_TRUE(prof->all.empty());
    EXPECT_EQ(prof->stars, 10);
    // A new garland thrown away after its first point costs nothing.
    click(slot(0));
    click(p1);
    frames(30);
    click(kTrash);
    EXPECT_FALSE(ts().picked);
    EXPECT_EQ(prof->stars, 10);
}

TEST_F(TreeShop, AGarlandTooShortToShowIsRefusedAndCostsNothing) {
    click(tab(3));
    click(slot(0));
    ASSERT_TRUE(ts().picked);
    auto* d = dynamic_cast<TLancuchData*>(ts().picked.get());
    ASSERT_TRUE(d);
    // Clicks are in whole units, so the limit is rounded up. With a shortest chord of 30.2 this
    // gives 31: 30 is refused and 31 accepted.
    const int shortest = static_cast<int>(std::ceil(d->shortestChord()));
    ASSERT_GE(shortest, plat::imageWidth(d->gfx)) << "one link across";
    const Pt p1 = treePoint(430, 330);
    click(p1);
    ASSERT_EQ(ts().chainStep, 0);
    // Starts with both ends on one point and stops one unit short of the limit. A refusal keeps
    // the garland and its first end, so each round tries another second end for the same garland.
    for (const int dx : {0, 1, 3, shortest - 1}) {
        SCOPED_TRACE(dx);
        const Pt p2{p1.x + dx, p1.y};
        // With the point on the tree, only the length can be the cause of the refusal.
        ASSERT_TRUE(onTree(p2.x, p2.y));
        at(p2);
        frame();
        bool sign = false;
        for (const auto& c : plat::headless::lastFrame()) sign = sign || c.picture.find("sign1.png") != std::string::npos;
        EXPECT_TRUE(sign) << "the cannot-place sign shows";
        click(p2);
        EXPECT_TRUE(ts().picked);
        EXPECT_EQ(prof->stars, 10);
        EXPECT_TRUE(prof->all.empty());
    }
    // Both ends share one y, so the distance between them is exactly dx.
    const Pt p2{p1.x + shortest, p1.y};
    ASSERT_TRUE(onTree(p2.x, p2.y));
    click(p2);
    EXPECT_FALSE(ts().picked) << "long enough to show";
    EXPECT_EQ(prof->all.size(), 1u);
}

// Every quit (keys, closing the window, signals) saves through the profile's save; what is
// carried then goes back where it hung.
TEST_F(TreeShop, WhatIsCarriedWhenTheGameSavesIsKeptWhereItHung) {
    const Pt a = treePoint(430, 330), g1 = treePoint(405, 260), g2 = treePoint(470, 265);
    const Pt elsewhere = treePoint(520, 420);
    // Both objects are created directly and placed in the list by hand, so no purchase touches the
    // balance.
    auto bauble = createBombka(ts().kategorie[0]->produkty[0], a.x, a.y);
    auto garland = createLancuch(ts().kategorie[3]->produkty[0], g1.x, g1.y, g2.x, g2.y);
    auto* gd = dynamic_cast<TLancuchData*>(garland->data.get());
    ASSERT_TRUE(gd);
    const auto links = gd->linkPoints(garland->x1, garland->y1, garland->x2, garland->y2);
    const Pt onGarland{static_cast<int>(links[links.size() / 2].first), static_cast<int>(links[links.size() / 2].second)};
    // Recorded before anything is lifted, as the places the save must bring back.
    const UString baubleAt = bauble->getPosString(), garlandAt = garland->getPosString();
    auto lift = [&] { click(onGarland); };
    auto take = [&] { click(centreOf(*bauble)); };
    struct Case {
        const char* what;
        std::function<void()> carry;
    };
    // Covers both ways of carrying: garlands sit in picked with the moving flag set, baubles in
    // pickedOb.
    const Case cases[] = {
        {"a garland lifted", [&] { lift(); at(elsewhere); }},
        {"a garland lifted and given a first new point", [&] { lift(); click(elsewhere); }},
        {"a bauble being moved", [&] { take(); at(elsewhere); }},
        {"a bauble carried over the trash can", [&] { take(); at(elsewhere); frames(3); at(kTrash); }},
    };
    // Loads the profile again from storage, so the result shows what was written and not what is
    // still in memory.
    auto savedTree = [&] {
        TProfileData entry;
        entry.url = prof->url;
        const TProfileRef again = loadProfile(entry);
        std::vector<std::string> out;
        for (const auto& o : again->all) out.push_back(plat::toUtf8(o->typ + U" " + o->getPosString()));
        return std::make_pair(out, again->stars);
    };
    // Listed in sorted order, and the loaded tree is sorted before comparing, because putting a
    // carried object back may change its place in the list.
    const std::vector<std::string> whole = {"BOMBKA " + plat::toUtf8(baubleAt), "LANCUCH " + plat::toUtf8(garlandAt)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ts().picked = nullptr;
        ts().pickedOb = nullptr;
        ts().przesuwamLancuch = 0;
        prof->all = {bauble, garland};
        // The cases share one bauble object, so its position is reset in case the case before left
        // it moved.
        bauble->x = static_cast<float>(a.x);
        bauble->y = static_cast<float>(a.y);
        // Set afresh for every case, so a charge or a refund made by the save would show as a
        // value other than 5.
        prof->stars = 5;
        frames(30);
        c.carry();
        frames(3);
        // Without something in hand the save would have nothing to put back and the case would
        // prove nothing.
        ASSERT_TRUE(ts().picked || ts().pickedOb);
        saveProfilesAndSettings();
        auto [tree, stars] = savedTree();
        std::sort(tree.begin(), tree.end());
        EXPECT_EQ(tree, whole);
        EXPECT_EQ(stars, 5);
        EXPECT_FALSE(ts().picked || ts().pickedOb) << "nothing is carried any more";
    }
    // The system's quit request, the way closing the window and the signals come in.
    prof->all = {bauble, garland};
    frames(30);
    lift();
    // Only the bauble is left in the list while the garland is carried, so the save has to restore
    // the garland.
    ASSERT_EQ(prof->all.size(), 1u);
    plat::headless::requestQuit();
    // The quit leaves the pass as an exception, and the profile must already be saved by then,
    // because nothing after this line saves it.
    EXPECT_THROW(frame(), plat::ProgramExit);
    auto [tree, stars] = savedTree();
    std::sort(tree.begin(), tree.end());
    EXPECT_EQ(tree, whole);
}

TEST_F(TreeShop, TopStarHangsOnlyAtTheTopAndOnlyOnce) {
    click(tab(1));
    const auto& list = ts().kategorie[1]->produkty;
    ASSERT_GE(list.size(), 2u);
    ASSERT_TRUE(list[0]->isTopStar() && list[1]->isTopStar());
    prof->stars = 20;
    click(slot(0));
    click(treePoint(458, 260));
    EXPECT_TRUE(ts().picked) << "away from the top";
    // The top is at (458, 100). An offset of 25 on one axis is already too far.
    click({458 + 25, 100});
    EXPECT_TRUE(ts().picked) << "25 units off";
    // 24 off on both axes is accepted although the straight distance is about 34, so the limit
    // applies to each axis separately and is not a radius.
    click({458 + 24, 100 - 24});
    ASSERT_FALSE(ts().picked);
    auto first = last();
    // The star snaps to the exact top and does not stay at the clicked point.
    EXPECT_EQ(static_cast<int>(first->x), 458);
    EXPECT_EQ(static_cast<int>(first->y), 100);
    EXPECT_EQ(prof->stars, 20 - list[0]->cena);
    // A second star replaces the first and refunds it.
    click(slot(1));
    click({450, 95});
    int stars = 0;
    for (auto& o : prof->all)
        if (auto oz = std::dynamic_pointer_cast<TOzdobka>(o); oz && oz->data->isTopStar()) ++stars;
    EXPECT_EQ(stars, 1);
    EXPECT_EQ(last()->data, list[1]);
    // 20 minus the first price, minus the second, plus the first refunded, leaves 20 minus the
    // second price.
    EXPECT_EQ(prof->stars, 20 - list[1]->cena);
    // Moved near the top it goes back exactly to the top; its layer is the front one.
    frames(10);
    click(centreOf(*last()));
    ASSERT_TRUE(ts().pickedOb);
    click({470, 110});
    EXPECT_FALSE(ts().pickedOb);
    EXPECT_EQ(static_cast<int>(last()->x), 458);
    EXPECT_EQ(static_cast<int>(last()->y), 100);
    EXPECT_EQ(last()->data->drawWithHandle(458, 100, nullptr, 0.f), 6);
    // The direct draw call above happens outside a pass, so its layer entries are cleared here.
    zBuffer->clearAllLayers();
}

// In every category each slot shows its picture and its price side by side, neither over the
// other, and a garland as a string of links rather than a single one.
TEST_F(TreeShop, EachSlotShowsItsPictureBesideItsPriceAndAGarlandAsAString) {
    prof->stars = 100;
    const float slotW = static_cast<float>(plat::imageWidth(ts().pole));
    for (int c = 0; c < 5; ++c) {
        click(tab(c));
        frames(5);
        const auto list = ts().getVisibleProductsList(ts().pickedCat->produkty);
        ASSERT_FALSE(list.empty());
        const float slotH = static_cast<float>(plat::imageHeight(ts().pole));
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& d = list[i];
            // Vertical middle of the slot. Draw commands up to half a slot height away, and left
            // of x 110, count as belonging to it.
            const float slotY = 125 + static_cast<float>(i) * slotH;
            const std::string gfx = plat::toUtf8(d->tytul);
            auto inSlot = [&](const plat::headless::DrawCmd& cmd) {
                return cmd.x < 110 && std::fabs(cmd.y - slotY) <= slotH / 2;
            };
            // The start values are out of reach, so if no price text is found priceLeft stays huge
            // and the check against the slot's right edge fails.
            float right = -1e9f, left = 1e9f, priceLeft = 1e9f;
            int pictures = 0;
            for (const auto& cmd : plat::headless::lastFrame()) {
                if (cmd.kind == plat::headless::DrawCmd::Image && inSlot(cmd) &&
                    cmd.w == static_cast<float>(plat::imageWidth(d->gfx)) &&
                    cmd.h == static_cast<float>(plat::imageHeight(d->gfx)) && cmd.state.blend == 3) {
                    ++pictures;
                    // Commands are placed by their handle, so the scaled handle is taken off to
                    // get the edge. With x 40, width 60, handle 20 and scale 0.5, the picture runs
                    // from 30 to 60.
                    left = std::min(left, cmd.x - cmd.handleX * cmd.state.sx);
                    right = std::max(right, cmd.x + (cmd.w - cmd.handleX) * cmd.state.sx);
                }
                if (cmd.kind == plat::headless::DrawCmd::Text && inSlot(cmd) && cmd.text == plat::intToText(d->cena))
                    priceLeft = std::min(priceLeft, cmd.x);
            }
            ASSERT_GT(pictures, 0) << gfx;
            EXPECT_LT(right, priceLeft) << gfx << ": the picture runs under its price";
            // The slot is centred on x 52, so picture and price must both stay within half a slot
            // width of it.
            EXPECT_GE(left, 52 - slotW / 2) << gfx;
            EXPECT_LE(priceLeft + 1, 52 + slotW / 2) << gfx;
            // Garlands have category id 4 although their tab index is 3.
            if (ts().pickedCat->id == 4) {
                EXPECT_GE(pictures, 4) << gfx << ": a garland shows several links";
            }
        }
    }
}

TEST_F(TreeShop, ArrowsPageOneProductAndATabStartsAtTheFirst) {
    struct Case {
        int count, startowy;
        bool next, prev;
    };
    // A made-up category filled with one repeated product, since only the count and the start
    // index decide the paging.
    auto k = std::make_shared<TKategoria>();
    const auto saved = ts().pickedCat;
    ts().pickedCat = k;
    // Six products fit at once. Seven from 0 show 0 to 5, so next is possible; from 1 they show 1
    // to 6, so only prev is. Ten from 2 show 2 to 7 and allow both.
    for (const Case c : {Case{5, 0, false, false}, Case{6, 0, false, false}, Case{7, 0, true, false},
                         Case{7, 1, false, true}, Case{10, 2, true, true}}) {
        k->produkty.assign(static_cast<std::size_t>(c.count), ts().kategorie[0]->produkty[0]);
        ts().startowy = c.startowy;
        EXPECT_EQ(ts().canBeNext(), c.next) << c.count << " at " << c.startowy;
        EXPECT_EQ(ts().canBePrev(), c.prev) << c.count << " at " << c.startowy;
        EXPECT_LE(ts().getVisibleProductsList(k->produkty).size(), 6u);
    }
    // The real category must be back before the clicks below, which expect its products in the
    // slots.
    ts().pickedCat = saved;
    ts().startowy = 0;
    ASSERT_GT(ts().kategorie[0]->produkty.size(), 6u);
    frames(2);
    click(widget(U"next"));
    EXPECT_EQ(ts().startowy, 1);
    click(slot(0));
    // Paging moves by one product, so the first slot now holds the second product.
    EXPECT_EQ(ts().picked, ts().kategorie[0]->produkty[1]);
    click(slot(0), 2);
    click(tab(2));
    EXPECT_EQ(ts().startowy, 0);
}

TEST_F(TreeShop, EyeHidesThePanelAndAClickOnTheSceneBringsItBack) {
    click(widget(U"eye"));
    frames(30);
    // per runs from 0 (panel hidden) to 1 (fully out), and koszPer does the same for the trash
    // can.
    EXPECT_EQ(ts().per, 0.f);
    EXPECT_EQ(ts().koszPer, 0.f);
    click(widget(U"eye"));  // a button click does not bring it back
    frames(10);
    EXPECT_EQ(ts().dHidePer, 0.f);
    click({620, 120});
    frames(30);
    EXPECT_EQ(ts().per, 1.f);
}

TEST_F(TreeShop, PlayReturnsMainGameAndSavesAndTheTutorialGateHoldsIt) {
    bool allowed = false;
    // Captures the flag by reference, so changing allowed below opens the gate without installing
    // a new hook.
    treeTutorialHooks.guiAllowed = [&] { return allowed; };
    click(widget(U"play"));
    EXPECT_EQ(ts()._dper, 1.f) << "held by the tutorial";
    allowed = true;
    int killed = 0;
    treeTutorialHooks.killActive = [&] { ++killed; };
    // Changed in memory only. Reading 77 back from the loaded profile at the end shows that
    // leaving by PLAY saved it.
    prof->stars = 77;
    // mainLoop() runs its own passes and returns only when the screen is left, so click() can't be
    // used and the input is scripted beforehand.
    gametest::Script s;
    s.after(10, "play", [&] {
        const Pt p = widget(U"play");
        plat::headless::mouseMoveVirtual(gametest::winX(p.x), gametest::winY(p.y));
    });
    s.after(2, "press", [] { plat::headless::mousePress(1); });
    s.after(1, "release", [] { plat::headless::mouseRelease(1); });
    s.install();
    const UString r = ts().mainLoop();
    // Taken out before the local script object goes away.
    gametest::Script::uninstall();
    EXPECT_EQ(plat::toUtf8(r), "MAIN-GAME");
    EXPECT_EQ(killed, 1);
    TProfileData entry;
    entry.url = prof->url;
    EXPECT_EQ(loadProfile(entry)->stars, 77);
}

TEST_F(TreeShop, DayTreeOnEveryFourthQuestLevelWithTheSunAndNightWithSanta) {
    // Levels divisible by 4, including 0, give the day tree; the neighbours 3 and 9 check that the
    // levels around them stay night.
    for (const auto& [level, night] : std::initializer_list<std::pair<int, bool>>{
             {0, false}, {1, true}, {3, true}, {4, false}, {8, false}, {9, true}}) {
        prof->nrLeveluQuest = level;
        // The scene is chosen in prepare(), so a new level needs another call.
        ts().prepare();
        EXPECT_EQ(ts().isNight(), night) << level;
        EXPECT_EQ(ts().choinka[0], night ? ts().choinkaNight[0] : ts().choinkaDay[0]);
        // A start time in the past and a half-done flight put Santa in view at night. By day he
        // must stay out of the picture even then.
        ts().santa->time = plat::millisecs() - 1;
        ts().santa->per = 0.5f;
        frame();
        bool sun = false, santa = false;
        for (const auto& c : plat::headless::lastFrame()) {
            sun = sun || c.picture.find("sun0.png") != std::string::npos;
            santa = santa || c.picture.find("santa.png") != std::string::npos;
        }
        EXPECT_EQ(sun, !night) << level;
        EXPECT_EQ(santa, night) << level;
    }
}

TEST_F(TreeShop, SantaIsScheduledFromTheStartAndSmokeAndSnowKeepComing) {
    // No pass runs between this reading and the constructor, so the clock stands still and the
    // bounds of 7 to 10 s can be exact.
    const int now = plat::millisecs();
    TSanta fresh;
    EXPECT_GE(fresh.time, now + 7000);
    EXPECT_LE(fresh.time, now + 10000);
    EXPECT_EQ(fresh.x1, 350.f);
    EXPECT_EQ(fresh.y2, 0.f);
    ts().santa->time = plat::millisecs() - 1;
    ts().santa->per = 0.f;
    frame();
    // One pass has already moved him a little from his starting point, hence the tolerance.
    EXPECT_NEAR(ts().santa->x, 350.f, 3.f);
    EXPECT_NEAR(ts().santa->y, 120.f, 3.f);
    const int flakes = snowFlakes->count();
    frames(60);
    EXPECT_GT(ts().smokeList->count(), 0);
    // The number of flakes varies as they come and go, so the test only asks that the snow has not
    // thinned out to half.
    EXPECT_GT(snowFlakes->count(), flakes / 2);
    bool nearChimney = false;
    ts().smokeList->forEach([&](const std::shared_ptr<TParticle>& p) {
        nearChimney = nearChimney || (std::fabs(p->x - 256) < 10 && p->y < 211 && p->y > 150);
    });
    EXPECT_TRUE(nearChimney);
}

// The int clock wraps after about 24.8 days of running: Santa still waits 7 to 10 s when his
// wait spans the wrap, and smoke puffed after it rises and fades.
TEST_F(TreeShop, TheSceneKeepsItsTimingAcrossTheClockWrap) {
    // 3 s before the 32-bit limit. The shortest wait is 7 s, so any wait started now ends after
    // the wrap.
    plat::headless::setClock((std::int64_t{1} << 31) - 3000);
    // Takes in the jump of the clock at once, so the next pass does not count it as one enormous
    // time step.
    deltaTime->Update();
    ts().prepare();
    // The 64-bit clock does not wrap here, so the elapsed time stays right throughout.
    const std::int64_t t0 = plat::millisecs64();
    bool flew = false;
    while (plat::millisecs64() - t0 < 15000) {
        frame();
        const std::int64_t dt = plat::millisecs64() - t0;
        // Stops 10 ms short of the shortest wait, to leave room for the edge of a pass.
        if (dt < 6990) {
            ASSERT_EQ(ts().santa->per, 0.f) << "Santa is still waiting " << dt << " ms in";
        }
        // Remembered across passes, because per need not still be above 0 when the loop ends.
        flew = flew || ts().santa->per > 0.f;
    }
    EXPECT_TRUE(flew) << "and flies within 10 s";
    int risen = 0;
    // Smaller y is higher up. Puffs above 190 have risen, and each true comparison adds one.
    ts().smokeList->forEach([&](const std::shared_ptr<TParticle>& p) { risen += p->y < 190.f; });
    EXPECT_GT(risen, 0) << "puffs made after the wrap rise";
    EXPECT_LT(ts().smokeList->count(), 300) << "and fade away";
    EXPECT_GT(snowFlakes->count(), 0);
}

TEST_F(TreeShop, PanelWaitsForTheFadeInAndTheBalanceShrinksWithItsDigits) {
    ts().prepare();
    while (ts().fade > 0.f) {
        // The slide-in target stays 0 for as long as the fade lasts, so the panel does not start
        // moving early.
        EXPECT_EQ(ts()._per, 0.f);
        frame();
    }
    frames(60);
    EXPECT_EQ(ts().per, 1.f);
    // Three digits are drawn full size, four at 0.7 and 5 units lower, five at 0.5 and 10 lower.
    // 1000 and 9999 are the two ends of the four-digit range.
    for (const auto& [stars, scale, y] : {std::tuple{999, 1.f, 0}, {1000, 0.7f, 5}, {9999, 0.7f, 5}, {10000, 0.5f, 10}}) {
        prof->stars = stars;
        frame();
        bool found = false;
        for (const auto& c : plat::headless::lastFrame())
            if (c.kind == plat::headless::DrawCmd::Text && c.text == plat::intToText(stars)) {
                found = true;
                EXPECT_FLOAT_EQ(c.state.sx, scale) << stars;
                EXPECT_NEAR(c.y, y + 10, 1.5f) << stars << " (text is drawn 10 below its point)";
            }
        EXPECT_TRUE(found) << stars;
    }
}

TEST_F(TreeShop, TheFirstVisitKeepsTheMusicAndLaterVisitsPlayTheMenuTrack) {
    // The shared screen was already prepared in SetUp, so a first visit needs a screen of its own.
    TTreeScreen fresh;
    // Emptied first, so that any music request made by prepare() shows as a non-null value.
    globalSnd->newMusicData = nullptr;
    fresh.prepare();
    EXPECT_EQ(fresh.dontPlayMusicAfterTitleScreen, 0);
    EXPECT_FALSE(globalSnd->newMusicData) << "first visit";
    fresh.prepare();
    ASSERT_TRUE(globalSnd->newMusicData);
    EXPECT_EQ(globalSnd->newMusicData, globalSnd->getMusicData(U"main menu"));
}

TEST_F(TreeShop, TheTrashCanLoadsFromItsLowerCaseFolderName) {
    // Where file names are case-sensitive, the picture is only found if the folder name matches
    // exactly.
    ASSERT_TRUE(ts().kosz);
    at(kTrash);
    frames(2);
    // The can is asked to be fully opaque under the pointer and half transparent otherwise.
    EXPECT_EQ(ts().dKoszAlpha, 1.f);
    at({600, 300});
    frames(2);
    EXPECT_EQ(ts().dKoszAlpha, 0.5f);
}

}  // namespace
