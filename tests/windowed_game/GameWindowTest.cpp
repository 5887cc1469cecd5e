// The game screen in a real window (run under Xvfb): the whole start-up with the loading screen,
// the first quest level set through the profile's quest bookkeeping, tiles swapped by mouse
// clicks and by a drag sent from outside (xdotool), the in-game menu, the banner and the win
// summary, then a level whose clock runs out and the lose screen. Screenshots of each moment go
// to <build>/tests/windowed_game_shots/; frame figures are printed.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/Control.h"
#include "screen/TFlyText.h"
#include "framework/TMouse.h"
#include "game/GameEnv.h"
#include "game/WindowDriver.h"
#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "match3/TInGameMenu.h"
#include "match3/TLevelComplited.h"
#include "match3/TLoseScreen.h"
#include "match3/TMatch3Game.h"
#include "match3/TWinScreen.h"
#include "platform/Clock.h"
#include "platform/Draw.h"
#include "platform/Platform.h"

namespace {

namespace fs = std::filesystem;
using gametest::Script;

std::string shotDir() { return std::string(QM_BINARY_DIR) + "/tests/windowed_game_shots"; }

using windowtest::clickAt;
using windowtest::px;
using windowtest::py;
using windowtest::ShotMouse;
using windowtest::xdo;
// Set by startInWindow at the start of the test and global so that capture-less lambdas can reach
// it. Null until then, so nothing may use it before the ASSERT that follows that call.
ShotMouse* shots = nullptr;

// The ASSERT returns from this helper only: if the item is missing the test is marked failed and
// no click is sent, but the caller's script goes on.
void clickItem(TEkran& s, const char32_t* id) {
    auto w = s.Gui ? s.Gui->getItem(id) : nullptr;
    ASSERT_TRUE(w) << plat::toUtf8(id);
    clickAt(w->dim.x, w->dim.y);
}

// Both pointers are set together or both stay null, so callers test only a.
struct Move {
    TTile* a = nullptr;
    TTile* b = nullptr;
};
// A swap of two neighbouring tiles that lines up three; tried on the board itself and undone.
Move findMove(TLevel& lv) {
    // The outer ring is never a starting cell, which keeps r + 1 and c + 1 on the board: with 10
    // rows r ends at 8 and its lower neighbour is row 9. Looking only right and down tries each
    // pair once.
    for (int r = 1; r < lv.rows - 1; ++r)
        for (int c = 1; c < lv.cols - 1; ++c)
            for (auto [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
                TTile* a = lv.cell(r, c);
                TTile* b = lv.cell(r + dr, c + dc);
                // The null tests on td must come before the next line, which reads td->id.
                if (!a || !b || !a->td || !b->td || !a->available || !b->available) continue;
                if (a->td->id >= 101 || b->td->id >= 101 || a->_lancuch || b->_lancuch) continue;
                // Only the td pointers change places, the tiles stay in their cells. The second
                // swap runs before the result is used, so the board is unchanged on every path and
                // the returned tiles still stand where the mouse must click. Both ends are checked
                // because either tile may complete the line.
                std::swap(a->td, b->td);
                const bool hit = lv.checkSimpleMatch(a).size() >= 3 || lv.checkSimpleMatch(b).size() >= 3;
                std::swap(a->td, b->td);
                if (hit) return {a, b};
            }
    return {};
}

bool anyDestroying(const TLevel& lv) {
    for (int r = 0; r < lv.rows; ++r)
        for (int c = 0; c < lv.cols; ++c)
            if (const TTile* t = lv.cell(r, c); t && t->state == U"DESTROY") return true;
    return false;
}

// User plus kernel time of the whole process, all threads included. For example 1 s and 250000 us
// of user time with 50000 us of kernel time gives 1000 + 300 = 1300 ms. Only differences between
// two calls are used.
double cpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

}  // namespace

TEST(GameWindow, FirstQuestLevelPlayedWithTheMouseThenWonAndALevelLostOnTime) {
    shots = windowtest::startInWindow(shotDir());
    ASSERT_TRUE(shots);
    { std::FILE* f = std::fopen("cheats.txt", "w"); ASSERT_TRUE(f); std::fclose(f); }

    // Level 1 of set 1 through the profile's quest bookkeeping.
    TProfile& prof = gametest::profile();
    prof.mode = 0;
    prof.QUEST_startNew();
    prof.QUEST_getLevelAndZestaw();
    ASSERT_TRUE(prof.questLevel) << "no level 1 in set 1";
    mainGame->setLevel(prof.questLevel);
    mainGame->setStartData();
    // Bound after setLevel and setStartData, since the script's lambdas read the board through
    // this reference for the whole first run.
    TLevel& lv = *mainGame->level;

    Script s;
    // 7200 frames, two minutes at 60 frames a second.
    s.frameLimit = 60 * 120;
    Move mv;
    bool dragSwapped = false;
    double cpu0 = 0;
    std::int64_t f0 = 0;
    int drawCalls = 0, quads = 0, statFrames = 0;
    double cpuPerFrame = 0, fps = 0;
    int wonAt = 0, wall0 = 0;
    s.everyFrame = [&] {
        shots->store();
        // A nonzero cpu0 marks that the board has come to rest, so start-up and falling tiles stay
        // out of the figures; sampling stops after 240 frames.
        if (cpu0 != 0 && statFrames < 240) {
            const plat::FrameStats st = plat::lastFrameStats();
            drawCalls = std::max(drawCalls, st.drawCalls);
            quads = std::max(quads, st.quads);
            if (++statFrames == 240) {
                // Worked out once, on the last sample: 480 ms of CPU over 240 frames is 2 ms per
                // frame, and 240 frames in 4000 ms is 60 per second.
                cpuPerFrame = (cpuMs() - cpu0) / static_cast<double>(s.frames - f0);
                fps = 1000.0 * static_cast<double>(s.frames - f0) / (plat::millisecs() - wall0);
            }
        }
    };
    auto resting = [&] { return mainGame->state == U"NORMAL" && gametest::boardAtRest(lv); };
    s.at("board at rest", resting,
         [&] {
             shots->wanted = "01_board_at_rest";
             cpu0 = cpuMs();
             f0 = s.frames;
             wall0 = plat::millisecs();
         })
        .after(240, "click the first tile",
               [&] {
                   // Searched only now, with the board at rest; mv is shared with the later steps
                   // that wait for the selection and click the neighbour.
                   mv = findMove(lv);
                   ASSERT_TRUE(mv.a) << "no move on the board";
                   clickAt(mv.a->x, mv.a->y);
               })
        .at("selected", [&] { return mainGame->match3->clicked.get() == mv.a; },
            [&] { shots->wanted = "02_tile_selected"; })
        .after(20, "click its neighbour", [&] { clickAt(mv.b->x, mv.b->y); })
        .at("matching", [&] { return anyDestroying(lv); }, [] {})
        .after(12, "after the match", [&] { shots->wanted = "03_after_match"; })
        .at("at rest for the drag", resting,
            [&] {
                // The first match changed the board, so the old move no longer holds. The button
                // stays down until the swap is seen.
                mv = findMove(lv);
                ASSERT_TRUE(mv.a) << "no move on the board";
                xdo("mousemove " + std::to_string(px(mv.a->x)) + " " + std::to_string(py(mv.a->y)) + " mousedown 1");
            })
        .after(12, "drag", [&] {
            // Goes 60% of the way to the neighbour: for tiles 50 apart the pointer moves 30, past
            // the halfway point.
            const float dx = (mv.b->x - mv.a->x) * 0.6f, dy = (mv.b->y - mv.a->y) * 0.6f;
            xdo("mousemove " + std::to_string(px(mv.a->x + dx)) + " " + std::to_string(py(mv.a->y + dy)));
        })
        .at("drag swapped", [&] { return !flyingTilesList().empty() || anyDestroying(lv); },
            [&] {
                dragSwapped = true;
                // Released only after the swap has begun, which shows that the drag itself caused
                // it and not the release.
                xdo("mouseup 1");
            })
        .at("at rest for the menu", resting, [] { xdo("key Escape"); })
        .at("menu shown", [] { return inGameMenu->alpha == 1.f; }, [] {})
        .after(10, "menu shot", [] { shots->wanted = "04_in_game_menu"; })
        .after(5, "resume", [] { clickItem(*inGameMenu, U"RESUME"); })
        .at("back in play", [] { return inGameMenu->alpha == 0.f && mainGame->state == U"NORMAL"; },
            [] { xdo("key w"); })
        .at("won", [] { return mainGame->state == U"WIN"; }, [&] { wonAt = plat::millisecs(); })
        .at("banner half way", [&] { return plat::millisecs() > wonAt + 900; },
            [] { shots->wanted = "05_level_complete_banner"; })
        .at("summary open", [] { return winScreen->dFade == 1.f && winScreen->fade > 0.f; }, [] {})
        .after(220, "summary", [] { shots->wanted = "06_win_summary"; })
        .after(5, "continue", [] { clickAt(400, 300); });
    // The steps run inside mainLoop, so the script must be installed before it and uninstalled
    // after it, before the second script takes its place.
    s.install();
    const UString first = mainGame->mainLoop();
    Script::uninstall();
    EXPECT_TRUE(s.finished()) << "stopped at " << s.pending();
    EXPECT_EQ(plat::toUtf8(first), "GET-NEXT-QUEST-LEVEL");
    EXPECT_TRUE(dragSwapped);

    // The next level through the dispatcher, with two seconds on its clock.
    UString next;
    ASSERT_TRUE(Control::step(U"GET-NEXT-QUEST-LEVEL", next));
    EXPECT_EQ(plat::toUtf8(next), "TREE-SCREEN");
    ASSERT_TRUE(mainGame->level);
    // Set before mainLoop starts, and through mainGame->level, not lv, because the step above has
    // chosen the next level.
    mainGame->level->czas = 2;
    Script l;
    l.everyFrame = [] { shots->store(); };
    l.at("lose screen shown", [] { return mainGame->state == U"LOSE" && loseScreen->alpha >= 1.f; }, [] {})
        .after(10, "lose shot", [] { shots->wanted = "07_lose_screen"; })
        .after(5, "try again", [] { clickItem(*loseScreen, U"RESTART"); });
    l.install();
    const UString second = mainGame->mainLoop();
    Script::uninstall();
    EXPECT_TRUE(l.finished()) << "stopped at " << l.pending();
    EXPECT_EQ(plat::toUtf8(second), "RESTART-LEVEL");

    // Six shots from the won level and one from the lost one; a step that adds a shot must raise
    // this number.
    EXPECT_EQ(shots->saved.size(), 7u);
    // Draw calls and quads are the highest seen in one frame, CPU time and frame rate are
    // averages; the averages stay 0 if fewer than 240 frames were sampled.
    std::printf("frame figures in play (%dx%d window): GL draw calls per frame %d (max), quads %d, "
                "whole-process CPU per frame %.3f ms at %.1f frames per second\n",
                plat::graphicsWidth(), plat::graphicsHeight(), drawCalls, quads, cpuPerFrame, fps);
    fs::remove("cheats.txt");
}
