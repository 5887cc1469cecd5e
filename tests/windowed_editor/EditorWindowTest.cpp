// The level editor in a real window (run under Xvfb), driven from outside with xdotool as a
// designer would: a level built from nothing, saved through the typed path, loaded back
// unchanged, and then won by the automatic player in relaxed play. Screenshots of each moment go
// to <build>/tests/windowed_editor_shots/.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "../../tools/autoplay/AutoPlayer.h"
#include "app/EditorStartup.h"
#include "framework/Letterbox.h"
#include "framework/TKVTFile.h"
#include "framework/TMouse.h"
#include "frontend/TEditor.h"
#include "game/GameEnv.h"
#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "match3/TLevelManager.h"
#include "platform/Draw.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "platform/System.h"

namespace {

namespace fs = std::filesystem;
using gametest::Script;

std::string shotDir() { return std::string(QM_BINARY_DIR) + "/tests/windowed_editor_shots"; }

// Takes a shot in two stages: draw() grabs the frame while a name is wanted, and store(), called
// once per frame by the script, writes the file and ends the request.
class ShotMouse : public TMouse {
public:
    std::string wanted;
    std::optional<plat::Pixmap> pending;
    void draw() override {
        TMouse::draw();
        // Grabbed after the base class has drawn, so the pointer is in the picture. Until store()
        // clears the name, each further draw replaces the grab with a newer one.
        if (!wanted.empty()) pending = plat::grabPixmap(0, 0, plat::graphicsWidth(), plat::graphicsHeight());
    }
    void store() {
        // A name without a grab means that nothing has been drawn since the request; it is kept
        // for a later frame.
        if (wanted.empty() || !pending) return;
        plat::savePng(*pending, plat::fromUtf8(shotDir() + "/" + wanted + ".png"));
        // Both are cleared together. A grab left behind would be saved at once under the next
        // name, showing an old screen.
        wanted.clear();
        pending.reset();
    }
};
// Not an owner: the object belongs to the global mouse and is valid only as long as that holds it.
ShotMouse* shots = nullptr;
void shot(const char* name) { shots->wanted = name; }

// Virtual coordinates to window pixels: the letterbox offset is added first, then the sum is
// scaled, and the fraction is cut off. With an offset of 100, a virtual width of 1000 and a window
// 1500 wide, vx = 50 gives 150 * 1500 / 1000 = 225.
int px(float vx) { return static_cast<int>((vx + _xoffset) * plat::graphicsWidth() / plat::virtualWidth()); }
int py(float vy) { return static_cast<int>((vy + _yoffset) * plat::graphicsHeight() / plat::virtualHeight()); }
// The command goes through a shell, so quotes in args group words as usual. std::system waits for
// xdotool to end, but the editor handles the input only in later frames, which is why results are
// checked in a following step. A failing command is reported without stopping the test.
void xdo(const std::string& args) {
    const std::string cmd = "xdotool " + args + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << cmd;
}
std::string g_window;  // the editor's window: it need not sit at the screen's corner
void clickAt(float x, float y, int button = 1) {
    xdo("mousemove --window " + g_window + " " + std::to_string(px(x)) + " " + std::to_string(py(y)) + " click " + std::to_string(button));
}
void button(const char32_t* id) {
    auto w = editor->Gui ? editor->Gui->getItem(id) : nullptr;
    ASSERT_TRUE(w) << plat::toUtf8(id);
    clickAt(w->dim.x, w->dim.y);
}
// The position is read from the level at the moment of the click, so r and c must be the indices
// valid after any growing or trimming.
void cellClick(int r, int c, int b = 1) {
    TTile* t = editor->level->cell(r, c);
    ASSERT_TRUE(t) << r << "," << c;
    clickAt(t->x, t->y, b);
}
// Palette entry k of the current palette.
void palette(int k) { clickAt(670.f + static_cast<float>(k % 3) * 42.f, 130.f + static_cast<float>(k / 3) * 40.f); }
// Turns an id into a position in the list, which is what palette() needs. Null entries are counted
// too: for ids 0, null, 5 the id 5 is at position 2.
template <class T>
int indexOf(const std::unique_ptr<plat::ObjList<T>>& list, int id) {
    int k = 0;
    for (const auto& e : list->toVector()) {
        if (e && e->id == id) return k;
        ++k;
    }
    return -1;
}
// -1 stands both for a cell that does not exist and for one without a back.
int backAt(int r, int c) {
    const TTile* t = editor->level->cell(r, c);
    return t && t->tileBack ? t->tileBack->id : -1;
}
// Binary mode keeps the bytes as they are, so two files can be compared exactly.
std::string readAll(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace

// Everything up to editor->mainLoop() only prepares and queues steps; they run inside that one
// blocking call, and the exit button ends it with an exception. Several steps capture local
// variables by reference, so those are declared before the script and outlive the loop. The second
// half needs no window: it reads the saved file with the game's own loader and plays it.
TEST(EditorWindow, ALevelBuiltFromNothingIsSavedLoadedBackAndWon) {
    ASSERT_FALSE(plat::isHeadless());
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    fs::create_directories(shotDir());
    const std::string res = gametest::makeResourceCopy();
    // From here on relative paths lead into the copy, so the level saved by the test does not land
    // among the original resources.
    ASSERT_EQ(chdir(res.c_str()), 0);
    plat::init();
    editorStartup();
    {
        auto m = std::make_unique<ShotMouse>();
        // The plain pointer is taken before the move, because m is null afterwards.
        shots = m.get();
        mouse = std::move(m);
    }
    ASSERT_TRUE(plat::graphicsOpen());
    const std::string saved = res + "/data/levels/made.lvl";
    const std::string again = res + "/data/levels/again.lvl";
    TTile* firstCorner = nullptr;

    Script s;
    s.frameLimit = 60 * 240;
    s.after(30, "window up", [] {
         std::FILE* p = popen("xdotool search --name 'level editor' | head -1", "r");
         char buf[64] = {};
         if (p) {
             if (!std::fgets(buf, sizeof buf, p)) buf[0] = 0;
             pclose(p);
         }
         // atoll drops the line end after the window id. With no window found the buffer is empty
         // and the result is "0", which the next line rejects.
         g_window = std::to_string(std::atoll(buf));
         ASSERT_NE(g_window, "0") << "no editor window";
         // Keys are later sent without naming a window and go to the one with the focus, so the
         // editor is given it here.
         xdo("mousemove --window " + g_window + " 10 10 windowfocus " + g_window);
     })
        .after(20, "new board shown", [&] {
            // The size includes a ring of empty cells around the board: the inner cells are rows
            // and columns 1 to 8.
            EXPECT_EQ(editor->level->rows, 10);
            EXPECT_EQ(editor->level->cols, 10);
            shot("01_new_board");
            button(U"tilesBack");
        })
        .after(10, "back palette: plain cell", [] {
            EXPECT_EQ(editor->typ, 1);
            // The palette has three entries to a row, 42 apart across and 40 down, so position 4
            // is clicked at (712, 170).
            palette(indexOf(tilesBacks, 1));
        })
        .after(10, "paint the top-left ring cell", [&] {
            ASSERT_TRUE(editor->clickedTb);
            EXPECT_EQ(editor->clickedTb->id, 1);
            // Remembered before the board grows, to recognise the same tile object afterwards.
            firstCorner = editor->level->cell(0, 0);
            cellClick(0, 0);
        })
        .after(15, "grown", [&] {
            // Painting in the ring makes a new ring necessary, so a row and a column are added in
            // front and the old cell (0, 0) becomes (1, 1). The pointer comparison shows that the
            // tile was moved, not made anew.
            EXPECT_EQ(editor->level->rows, 11);
            EXPECT_EQ(editor->level->cols, 11);
            EXPECT_EQ(editor->level->cell(1, 1), firstCorner);
            shot("02_grown_round_the_painted_corner");
            palette(indexOf(tilesBacks, 0));
        })
        .after(10, "paint it empty again", [] { cellClick(1, 1); })
        .after(15, "trimmed", [&] {
            // With the painted cell empty again the extra row and column go, and the indices used
            // from here on are those of the first board.
            EXPECT_EQ(editor->level->rows, 10);
            EXPECT_EQ(editor->level->cols, 10);
            palette(indexOf(tilesBacks, 2));
        })
        .after(10, "plate 1", [] { cellClick(8, 2); })
        .after(8, "plate 2", [] { cellClick(8, 7); })
        .after(8, "gold plate", [] {
            palette(indexOf(tilesBacks, 3));
        })
        .after(8, "gold plate on the board", [] { cellClick(7, 4); })
        .after(10, "tile palette", [] {
            EXPECT_EQ(backAt(8, 2), 2);
            EXPECT_EQ(backAt(7, 4), 3);
            // The three painted plates add up to 4, not 3: the gold one counts double, 1 + 1 + 2.
            EXPECT_EQ(editor->policzKase(), 4);
            button(U"tiles");
        })
        .after(8, "kind 1", [] { palette(indexOf(tilesData, 1)); })
        .after(6, "kind 2", [] { palette(indexOf(tilesData, 2)); })
        .after(6, "kind 3", [] { palette(indexOf(tilesData, 3)); })
        .after(6, "kind 4", [] { palette(indexOf(tilesData, 4)); })
        .after(8, "paint kind 4", [] {
            // Merely choosing a kind in the palette adds it to the level's available tiles. The
            // last one chosen is also the brush, hence kind 4 in the next step.
            EXPECT_EQ(editor->level->availableTiles.size(), 4u);
            cellClick(2, 2);
        })
        .after(8, "tiles shown", [] {
            EXPECT_EQ(editor->level->cell(2, 2)->kindId(), 4);
            shot("03_tile_palette_and_a_painted_tile");
            button(U"randomize");
        })
        .after(10, "random tile tool", [] {
            // Only the inner cells are checked; the ring has no tiles to fill.
            for (int r = 1; r < 9; ++r)
                for (int c = 1; c < 9; ++c) EXPECT_NE(editor->level->cell(r, c)->kindId(), 0);
            button(U"random");
        })
        .after(8, "one random tile", [] { cellClick(3, 3); })
        .after(8, "chain tool", [] {
            EXPECT_EQ(editor->typ, 2);
            button(U"chaines");
        })
        .after(8, "chain 1", [] { cellClick(5, 5); })
        .after(8, "chain 2", [] { cellClick(5, 5); })
        .after(8, "one chain", [] { cellClick(4, 6); })
        .after(8, "creator tool", [] {
            // The second click on the same cell adds to its chain instead of replacing it.
            EXPECT_EQ(editor->level->cell(5, 5)->_lancuch, 2);
            EXPECT_EQ(editor->level->cell(4, 6)->_lancuch, 1);
            button(U"create");
        })
        .after(8, "creator 1", [] { cellClick(1, 1); });
    // c is captured by value because the steps run long after this loop has ended. Together with
    // the step above, columns 1 to 8 of row 1 get a creator each.
    for (int c = 2; c <= 8; ++c) s.after(6, "creator " + std::to_string(c), [c] { cellClick(1, c); });
    s.after(15, "bonus palette", [] {
            EXPECT_EQ(editor->level->tileCreators.size(), 8u);
            button(U"bonusy");
        })
        .after(8, "bonus kind", [] { palette(indexOf(listaBonusow, 101)); })
        .after(8, "paint the bonus", [] { cellClick(6, 3); })
        .after(10, "bonus shown", [] {
            EXPECT_EQ(editor->level->cell(6, 3)->kindId(), 101);
            EXPECT_EQ(editor->level->availableBonuses.size(), 1u);
            shot("04_chains_creators_and_a_bonus");
            button(U"move-v");
        })
        .after(10, "mirrored", [] {
            // On ten columns c becomes 9 - c: the bonus goes from column 3 to 6 and the gold plate
            // from 4 to 5. The plates in columns 2 and 7 change places, so that row looks the
            // same.
            EXPECT_EQ(editor->level->cell(6, 6)->kindId(), 101);
            EXPECT_EQ(backAt(8, 7), 2);
            EXPECT_EQ(backAt(8, 2), 2);
            EXPECT_EQ(backAt(7, 5), 3);
            // Two equal kinds side by side and a third beside them: the match check marks them.
            TLevel& lv = *editor->level;
            // The kind is taken from the board, since after the random fill and the mirroring it
            // is not known which one lies here.
            const TTileDataRef k = lv.cell(2, 2)->td;
            lv.cell(2, 3)->td = k;
            lv.cell(2, 4)->td = k;
        })
        .after(10, "match shown", [] {
            const auto m = editor->level->_updateTilesMatches_EDITOR();
            ASSERT_TRUE(m);
            EXPECT_FALSE(m->empty());
            shot("05_match_on_the_board");
            button(U"save");
        })
        .after(10, "typed path", [] {
            EXPECT_EQ(editor->pathMode, 2);
            shot("06_typed_save_path");
            xdo("type --delay 30 made.lvl");
        })
        .after(40, "enter", [] { xdo("key Return"); })
        .at("saved", [] { return editor->pathMode == 0; }, [&] {
            // The file has to exist before the next click replaces the board, as the load step
            // depends on it.
            ASSERT_TRUE(fs::exists(saved)) << saved;
            button(U"new");
        })
        .after(10, "new board", [] {
            EXPECT_EQ(editor->level->rows, 10);
            // Shows that the old level is really gone, so what is found after loading comes from
            // the file.
            EXPECT_TRUE(editor->level->availableTiles.empty());
            button(U"load");
        })
        .after(10, "typed open path", [] { xdo("type --delay 30 made.lvl"); })
        .after(40, "enter", [] { xdo("key Return"); })
        .at("loaded", [] { return editor->pathMode == 0; }, [&] {
            EXPECT_EQ(editor->level->cell(6, 6)->kindId(), 101);
            EXPECT_EQ(editor->level->tileCreators.size(), 8u);
            // Saving the loaded level under a second name and comparing the bytes covers reading
            // and writing at once: a value lost in either would make the files differ.
            EXPECT_TRUE(editor->saveLevelTo(plat::fromUtf8(again)));
            EXPECT_EQ(readAll(saved), readAll(again)) << "loaded back identical";
            shot("07_loaded_back");
        })
        .after(10, "exit", [] { button(U"exit"); });
    s.everyFrame = [] { shots->store(); };
    s.install();
    // Stays -1 if mainLoop returns normally, so the check for 0 below passes only when the exit
    // button threw ProgramExit.
    int code = -1;
    try {
        editor->mainLoop();
    } catch (const plat::ProgramExit& e) {
        code = e.code;
    } catch (const std::exception& e) {
        // Other exceptions are recorded as a failure, so the script is still uninstalled and the
        // checks after it still run.
        ADD_FAILURE() << e.what();
    }
    Script::uninstall();
    EXPECT_EQ(code, 0) << "exit ends the program";
    EXPECT_TRUE(s.finished()) << "stopped at: " << s.pending();
    ASSERT_TRUE(fs::exists(saved));

    // The saved level is a playable quest level: the game's reader takes it and the automatic
    // player wins it in relaxed play (no clock).
    plat::headless::enable();
    TKVTFile f = loadKVTFile(plat::fromUtf8(saved));
    TLevelRef lv = TLevelManager::loadLevelFrom(f);
    ASSERT_TRUE(lv);
    EXPECT_EQ(lv->availableTiles.size(), 4u);
    TAutoPlayer player;
    const auto result = player.play(lv, 400);
    EXPECT_TRUE(result.won) << result.moves << " moves";
    // The same total that policzKase gave in the editor, now collected in play.
    EXPECT_GE(player.gwiazdkiZebrane, 4) << "two plates and a gold plate";
    // These globals outlive the test, while the level and the player are local to it.
    match3Host = nullptr;
    resetFlyingTiles();
}
