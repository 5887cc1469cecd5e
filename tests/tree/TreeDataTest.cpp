// The tree's layers and pixel-exact hit tests, the ornaments' own animation, the garland curve,
// the decorated tree saved with the profile and rebuilt, and damaged trees and catalogue files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "framework/Folders.h"
#include "framework/TDeltaTime.h"
#include "framework/TKVTFile.h"
#include "framework/TParticle.h"
#include "framework/TSnow.h"
#include "screen/TProfileManager.h"
#include "framework/TZBuffer.h"
#include "game/GameEnv.h"
#include "gui/TGui.h"
#include "platform/Draw.h"
#include "platform/Headless.h"
#include "framework/Pixel.h"
#include "frontend/TMainMenu.h"
#include "tree/TElementChoinki.h"
#include "tree/TSanta.h"
#include "tree/TTreeScreen.h"
#include "tree/TreeTestEnv.h"

namespace {

namespace fs = std::filesystem;

// Everything here runs against one shared game: the global tree screen behind this pointer and the
// one test profile. The fixture starts the game, resets both before a test and puts back the
// screen's pieces and catalogue after it. Tests fill the profile's ornament list or swap the
// screen's pictures and catalogue, then ask the screen directly, read the headless backend's
// record of the last frame, or compare the saved profile file. The global pointer has to be set by
// the start-up first, so ts() is for use after SetUp.
TTreeScreen& ts() { return *treeScreen; }

// Read in binary mode so that saved files can be compared byte for byte. A file that can't be
// opened gives an empty string, not an error.
std::string bytes(const UString& path) {
    std::ifstream in(plat::toUtf8(path), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Matches a part of a line, so callers can leave out the counts or names that vary around it.
bool printed(const std::string& part) {
    for (const auto& l : plat::headless::printedLines())
        if (plat::toUtf8(l).find(part) != std::string::npos) return true;
    return false;
}

class TreeData : public ::testing::Test {
protected:
    TProfile* prof = nullptr;
    // The message boxes the start-up showed (missing pictures, layouts, data).
    static std::vector<UString>& startupBoxes() {
        static std::vector<UString> boxes;
        return boxes;
    }
    void SetUp() override {
        // Lives for the whole process, not for one test: only the first SetUp copies the
        // start-up's message boxes, and it must do so before clearRecords at the end of this
        // method. Later tests read that copy.
        static bool started = false;
        gametest::startGame();
        if (!started) startupBoxes() = plat::headless::messageBoxes();
        started = true;
        prof = &gametest::profile();
        prof->QUEST_startNew();
        prof->nrLeveluQuest = 1;
        delta = 1.f;
        ts().prepare();
        // The scene as on its first frame: no flakes, smoke or sparkles that earlier tests' frames
        // left, which would draw over the places the drawing tests look at.
        snowFlakes->clear();
        particlesList->clear();
        ts().smokeList->clear();
        plat::headless::clearRecords();
    }
    // Tests overwrite the shared screen: syntheticTree replaces the pieces and their positions,
    // the damaged catalogue test replaces kategorie. The night pieces and the catalogue are set
    // again here, also when an ASSERT ended the test early, and queued drawing is dropped.
    void TearDown() override {
        ts().setNightTree();
        ts().loadKategorie();
        zBuffer->clearAllLayers();
    }
    // One whole frame in the game's order. Tests that look at still ornaments call draw and flip
    // themselves and leave out update, so that nothing moves first.
    void frame() {
        ts().update();
        ts().draw();
        plat::flip(true);
    }
};

// Uses at(), so an empty catalogue list throws and fails the test instead of reading past the end.
TElementDataRef first(const std::vector<TElementDataRef>& l) { return l.at(0); }

// Five flat pieces, 200 x 40, each 30 lower than the one behind it, with a 10-pixel gap between
// two branches in the middle of each (columns 95..104).
void syntheticTree() {
    plat::Pixmap pm;
    pm.w = 200;
    pm.h = 40;
    pm.rgba.assign(200 * 40, 0xff2a7a3cu);
    for (int y = 0; y < 40; ++y)
        for (int x = 95; x <= 104; ++x) pm.rgba[static_cast<std::size_t>(y * 200 + x)] = 0;
    // With the handle in the middle (100, 20), piece i covers columns 300 to 499 and rows 380 -
    // 30i to 419 - 30i. Piece 0 spans rows 380 to 419 and piece 4 rows 260 to 299, neighbours
    // share ten rows, and the gap lies at screen columns 395 to 404.
    for (int i = 0; i < 5; ++i) {
        auto p = plat::pictureFromPixmap(pm);
        plat::midHandle(p);
        ts().choinka[static_cast<std::size_t>(i)] = p;
        ts().choinkaX[static_cast<std::size_t>(i)] = 400;
        ts().choinkaY[static_cast<std::size_t>(i)] = 400 - 30 * i;
    }
}

TEST_F(TreeData, LayerOfAPointFollowsThePiecesFromTheBackAndEdgesArePixelExact) {
    syntheticTree();
    const auto bauble = first(listaBombek), light = first(listaLampek), decor = first(listaDekorow);
    struct Case {
        int x, y, layer;
        const char* what;
    };
    // The first piece hit from the back decides: (350, 295) lies on pieces 4 and 3 and gives 4. A
    // point on no piece gives 4 as well, so 4 alone does not say that the tree was hit.
    for (const Case c : {Case{350, 270, 4, "piece 4 only"}, Case{350, 295, 4, "pieces 4 and 3"},
                         Case{350, 325, 3, "pieces 3 and 2"}, Case{350, 355, 2, "pieces 2 and 1"},
                         Case{350, 385, 1, "pieces 1 and 0"}, Case{350, 410, 0, "piece 0 only"},
                         Case{600, 300, 4, "off the tree"}, Case{394, 410, 0, "last pixel of a branch"},
                         Case{395, 410, 4, "first pixel of the gap"}, Case{404, 410, 4, "last pixel of the gap"},
                         Case{405, 410, 0, "first pixel of the next branch"}, Case{299, 410, 4, "beside the piece"},
                         Case{300, 410, 0, "its first column"}}) {
        EXPECT_EQ(bauble->obliczWarstwe(c.x, c.y), c.layer) << c.what;
        EXPECT_EQ(light->obliczWarstwe(c.x, c.y), 0) << "lights always in front: " << c.what;
        ts().picked = bauble;
        // Separates the two meanings of layer 4. The cases really on piece 4 have y 270 and 295,
        // while those that miss the tree have y 300 or 410, so y below 300 marks a hit. The answer
        // depends on the picked ornament, which is why picked is set before and cleared after.
        EXPECT_EQ(ts().getChoinkaOVer(c.x, c.y) == 1, c.layer != 4 || c.y < 300) << c.what;
        ts().picked = nullptr;
    }
    // Floor decorations go by height alone: up to y 520 they stand behind the tree (5), from 521
    // in front of it (6).
    for (const auto& [y, layer] : {std::pair{480, 5}, {520, 5}, {521, 6}, {580, 6}})
        EXPECT_EQ(decor->obliczWarstwe(100, y), layer) << y;
    ts().picked = decor;
    // A floor decoration may be placed from y 490 to 580, both included, even at x 5, far from the
    // tree.
    for (const auto& [y, ok] : {std::pair{489, 0}, {490, 1}, {580, 1}, {581, 0}}) EXPECT_EQ(ts().getChoinkaOVer(5, y), ok) << y;
    ts().picked = nullptr;
}

TEST_F(TreeData, RealPiecesAnswerExactlyWhereTheirPicturesAreOpaque) {
    // The art itself decides: for each piece, points on, beside and between its branches.
    int on = 0, off = 0, between = 0;
    for (int i = 0; i < 5; ++i) {
        const auto& pic = ts().choinka[static_cast<std::size_t>(i)];
        ASSERT_TRUE(pic) << "piece " << i;
        const plat::Pixmap pm = plat::cellPixmap(pic, 0);
        // A piece's position is where its handle lies, so position minus handle is the screen
        // place of the picture's pixel (0, 0).
        const int left = ts().choinkaX[static_cast<std::size_t>(i)] - static_cast<int>(plat::handleX(pic));
        const int top = ts().choinkaY[static_cast<std::size_t>(i)] - static_cast<int>(plat::handleY(pic));
        // Samples about seven rows spread over the picture: a height of 100 gives a step of 14 and
        // rows 2, 16, 30 and so on to 86.
        for (int row = 2; row < pm.h; row += pm.h / 7) {
            bool seenOpaque = false;
            for (int col = 0; col + 1 < pm.w; ++col) {
                const bool a = (pm.at(col, row) >> 24) != 0, b = (pm.at(col + 1, row) >> 24) != 0;
                if (a == b) continue;  // only the pixels on both sides of an edge
                for (int k = 0; k < 2; ++k) {
                    const int c = col + k;
                    const bool opaque = (pm.at(c, row) >> 24) != 0;
                    EXPECT_EQ(ts().onPiece(i, static_cast<float>(left + c), static_cast<float>(top + row)), opaque)
                        << "piece " << i << " pixel " << c << "," << row;
                    (opaque ? on : off)++;
                    // Counts a transparent edge pixel once an opaque one has been seen further
                    // left in the same row.
                    if (!opaque && seenOpaque) ++between;
                    seenOpaque = seenOpaque || opaque;
                }
            }
        }
    }
    // The loops compare nothing if the pictures have no edges, so these minimums keep the test
    // from passing without having checked anything.
    EXPECT_GT(on, 50);
    EXPECT_GT(off, 50);
    EXPECT_GT(between, 5) << "gaps between branches";
}

TEST_F(TreeData, OrnamentsAreDrawnBetweenThePiecesLightsInFrontWithAdditiveGlow) {
    syntheticTree();
    prof->all.clear();
    const auto bauble = first(listaBombek);
    const auto light = first(listaLampek);
    const auto decor = first(listaDekorow);
    // The x positions 350 to 354 serve as labels: the frame is read back below and x - 350 gives
    // the item's number.
    prof->addObject(createBombka(bauble, 350, 295));  // layer 4, covered by piece 3
    prof->addObject(createBombka(bauble, 351, 410));  // layer 0
    prof->addObject(createLampka(light, 352, 270));   // layer 0
    prof->addObject(createDekor(decor, 353, 500));    // layer 5, behind everything
    prof->addObject(createDekor(decor, 354, 560));    // layer 6, in front of everything
    ts().draw();
    plat::flip(true);
    std::vector<std::string> order;
    for (const auto& c : plat::headless::lastFrame()) {
        if (c.kind != plat::headless::DrawCmd::Image) continue;
        // Pieces are recognised by their handle position: x 400 and y 400 - 30i, so y 310 gives
        // (400 - 310) / 30 = piece 3.
        if (c.x == 400 && c.y >= 280 && c.y <= 400) order.push_back("piece" + std::to_string((400 - static_cast<int>(c.y)) / 30));
        // The glow is tested before the x labels, so a glow drawn at a light's own x is listed as
        // a glow and not as a second item.
        if (c.picture.find("glow") != std::string::npos) {
            order.push_back("glow");
            EXPECT_EQ(c.state.blend, plat::Blend::Light);
        } else if (c.x >= 350 && c.x <= 354) {
            order.push_back("item" + std::to_string(static_cast<int>(c.x) - 350));
        }
    }
    // An item follows the piece of its own layer: item0 (layer 4) comes after piece4 and is then
    // covered by piece3. Within layer 0 the light and its glow come before item1, although the
    // bauble was added first.
    const std::vector<std::string> want = {"item3", "piece4", "item0", "piece3", "piece2", "piece1",
                                           "piece0", "item2", "glow", "item1", "item4"};
    EXPECT_EQ(order, want);
}

TEST_F(TreeData, ABaubleSwingsOutThenBackAndForthFourTimesAndRests) {
    auto b = createBombka(first(listaBombek), 400, 300);
    b->moveMe();
    ASSERT_EQ(b->per, 0.5f);
    // dMove is the place the swing is heading for, 0.5 the rest position, and their distance the
    // width of the swing. Each change of dMove in the loop below is one turn.
    std::vector<float> amplitudes{std::fabs(b->dMove - 0.5f)};
    int firstLeg = 0, n = 0;
    // The limit of 500 updates ends the loop even if the swing never dies down; the check of per
    // after it then fails.
    while (b->per > 0.f && n < 500) {
        const float target = b->dMove;
        b->_updateMove();
        ++n;
        if (b->dMove != target) {
            if (firstLeg == 0) firstLeg = n;
            // The turn that ends the swing leaves per at or near zero and is not counted, so five
            // widths remain: the first and those of four turns.
            if (b->per > 0.05f) amplitudes.push_back(std::fabs(b->dMove - 0.5f));
        }
    }
    EXPECT_EQ(b->per, 0.f);
    EXPECT_EQ(b->move, 0.5f);
    EXPECT_EQ(b->speed, 0.f);
    EXPECT_GE(firstLeg, 10);
    EXPECT_LE(firstLeg, 11);
    ASSERT_EQ(amplitudes.size(), 5u);
    // Each turn takes 0.1 off the width: 0.5, 0.4, 0.3, 0.2, 0.1.
    for (std::size_t i = 0; i < amplitudes.size(); ++i) EXPECT_NEAR(amplitudes[i], 0.5f - 0.1f * i, 1e-4) << i;
    // A light flickers between a low and a high brightness.
    auto l = createLampka(first(listaLampek), 400, 300);
    for (int i = 0; i < 10; ++i) l->_updateLight();
    EXPECT_NEAR(l->a, 0.3f, 1e-5);
    EXPECT_GE(l->da, 0.8f);
    // a follows da, the brightness it is heading for. The loop stops on the update that swaps the
    // high target for a low one, so a still shows how high it got; 40 updates bound the wait.
    for (int i = 0; i < 40 && l->da >= 0.8f; ++i) l->_updateLight();
    EXPECT_LE(l->da, 0.2f);
    EXPECT_GE(l->a, 0.78f) << "turned back one step below its high";
}

TEST_F(TreeData, GarlandLinksAreSevenApartAlongTheChordAndSag) {
    auto* d = dynamic_cast<TLancuchData*>(first(listaLancuchow).get());
    ASSERT_TRUE(d);
    const auto same = d->linkPoints(200, 300, 200, 300);
    ASSERT_EQ(same.size(), 2u) << "coinciding ends: a link at t 0 and at t 1";
    EXPECT_EQ(same[0], same[1]);
    // A chord of 70 pixels at 7 per link makes 10 steps, and with both ends included 11 points.
    const auto pts = d->linkPoints(100, 200, 170, 200);
    EXPECT_EQ(pts.size(), 11u);
    EXPECT_EQ(pts.front(), std::make_pair(100.f, 200.f));
    EXPECT_EQ(pts.back(), std::make_pair(170.f, 200.f));
    const TDim c = d->getMPointDims(100, 200, 170, 200);
    EXPECT_EQ(c.x, 135.f);
    EXPECT_EQ(c.y, 249.f);
    // Index 5 is the middle of the eleven links, and y grows downwards, so a larger y means lower
    // on screen.
    EXPECT_GT(pts[5].second, 220.f) << "sags below both ends";
}

// Every kind on the tree, a garland with both ends, at whole and half positions.
void decorate(TProfile& p) {
    p.all.clear();
    // Must stay the first object: the save test looks for it in the file as elm1 with id 3.
    p.addObject(createBombka(getBombkaDataById(3), 120, 300));
    p.addObject(createOzdobka(listaOzdobek.at(0), 458, 100));
    p.addObject(createOzdobka(listaOzdobek.at(4), 401, 333));
    p.addObject(createLampka(first(listaLampek), 440, 420));
    p.addObject(createDekor(first(listaDekorow), 610, 560));
    p.addObject(createLancuch(first(listaLancuchow), 100, 200, 180, 210));
}

TEST_F(TreeData, DecoratedTreeComesBackIdenticallyAndSavesTheSameBytes) {
    decorate(*prof);
    auto half = createBombka(first(listaBombek), 0, 0);
    // Set on the finished object to give it fractions that the saved file keeps but loading cuts
    // off.
    half->x = 457.5f;
    half->y = 300.25f;
    prof->addObject(half);
    prof->save();
    const std::string saved = bytes(prof->url);
    EXPECT_NE(saved.find("elm1 = \"3\", \"BOMBKA\", \"120.000000 300.000000\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"LANCUCH\", \"100.000000 200.000000 180.000000 210.000000\""), std::string::npos);
    TProfileData entry;
    // The path is all that the load is given; everything compared below has come out of the file.
    entry.url = prof->url;
    const TProfileRef back = loadProfile(entry);
    ASSERT_EQ(back->all.size(), prof->all.size());
    // Stops before the last object, the one at 457.5, which is checked on its own further down.
    for (std::size_t i = 0; i + 1 < back->all.size(); ++i) {
        auto a = std::dynamic_pointer_cast<TElementChoinki>(prof->all[i]);
        auto b = std::dynamic_pointer_cast<TElementChoinki>(back->all[i]);
        ASSERT_TRUE(b) << i;
        // typeid on a reference to a polymorphic object names its real class, so this proves that
        // each entry was rebuilt as the same kind of ornament and not just as some element.
        const TElementChoinki& ra = *a;
        const TElementChoinki& rb = *b;
        EXPECT_EQ(typeid(ra), typeid(rb)) << i;
        EXPECT_EQ(a->data, b->data) << i;
        EXPECT_EQ(a->getPosString(), b->getPosString()) << i;
    }
    auto b = std::dynamic_pointer_cast<TElementChoinki>(back->all.back());
    EXPECT_EQ(b->x, 457.f) << "positions come back as whole numbers";
    // Saved again from the rebuilt objects: the same bytes, but for the rounded position.
    back->all.pop_back();
    // The last ornament is dropped from both lists, since 457.5 on one side and 457 on the other
    // could never save to equal bytes.
    prof->all.pop_back();
    prof->save();
    const std::string once = bytes(prof->url);
    back->save();
    EXPECT_EQ(bytes(back->url), once);
}

TEST_F(TreeData, DamagedTreeSectionLoadsBoundedAndTheScreenRunsIt) {
    const int entries = 100000;
    std::string text = "profile\n{\n\tname = \"Tester\"\n\tstars = 5\n\tchoinka\n\t{\n\t\ti = " +
                       std::to_string(entries) + "\n";
    // Both lists have nine entries and share the index w % 9, so a kind always meets the same
    // place: "bombka" gets 99999999 -99999999, "DEKOR" gets 1E30 NAN. Change the lengths together.
    // The id is 999 for every seventh entry; as 7 and 9 share no factor, each pair occurs with
    // both ids.
    const char* const kinds[] = {"BOMBKA", "kula", "LANCUCH", "bombka", "DEKOR", "LAMPKA", "OZDOBA", "", "LAMPKA"};
    const char* const places[] = {"420.000000 330.000000", "1.0 2.0", "-50 -70", "99999999 -99999999",
                                  "1E30 NAN", "-5", "", "300 400 500 600", "abc def"};
    for (int w = 1; w <= entries; ++w)
        text += "\t\telm" + std::to_string(w) + " = \"" + std::to_string(w % 7 ? 1 : 999) + "\", \"" +
                kinds[w % 9] + "\", \"" + places[w % 9] + "\"\n";
    text += "\t}\n}\n";
    {
        std::ofstream out(plat::toUtf8(prof->url), std::ios::binary);
        out << text;
    }
    TProfileData entry;
    entry.url = prof->url;
    const TProfileRef p = loadProfile(entry);
    // The limit counts ornaments kept, while the file holds 100000 entries, so loading has to stop
    // early and report it.
    EXPECT_EQ(p->all.size(), static_cast<std::size_t>(kTreeMaxOrnaments));
    EXPECT_TRUE(printed("entries after the first 2000 ornaments were not read"));
    bool offScreen = false, negative = false;
    for (const auto& o : p->all) {
        auto e = std::dynamic_pointer_cast<TElementChoinki>(o);
        ASSERT_TRUE(e) << "every kept entry is an ornament object";
        EXPECT_NE(e->typ, U"KULA");
        // Far and negative positions are kept as read rather than moved onto the screen, which is
        // what makes the frames below a real trial.
        offScreen = offScreen || e->x > 10000 || e->y < -10000;
        negative = negative || e->x < 0;
    }
    EXPECT_TRUE(offScreen);
    EXPECT_TRUE(negative);
    // The screen animates, tests and draws such a tree.
    prof->all = p->all;
    // Runs through the shared profile, because that is the tree the screen shows; it is emptied
    // again right after.
    for (int i = 0; i < 3; ++i) frame();
    prof->all.clear();
}

// A resource folder holding only the given data files (the pictures are missing).
std::string dataDir(const std::vector<std::pair<std::string, std::string>>& files) {
    // The caller removes the folder when done with it.
    const std::string dir = qmtest::makeTempDir("qm-tree-data-");
    fs::create_directories(dir + "/data");
    for (const auto& [name, text] : files) {
        std::ofstream out(dir + "/data/" + name, std::ios::binary);
        out << text;
    }
    return dir;
}

// Slot number k and category id are separate, so a test can repeat an id or leave some out. For k
// = 1 the tab is at 106, 98 and its second position at 103, 96.
std::string category(int k, int id) {
    return "\tk" + std::to_string(k) + "\n\t{\n\t\tid = " + std::to_string(id) + "\n\t\tpos = 106, " +
           std::to_string(30 + 68 * k) + "\n\t\tcpos = 103, " + std::to_string(28 + 68 * k) + "\n\t}\n";
}

TEST_F(TreeData, DamagedCatalogueFilesAreReportedAndTheScreenStillOpens) {
    const UString saved = bDir;
    std::string six = "kategorie\n{\n\ti = 6\n";
    // The sixth category repeats id 1; only five may be kept, so the report names one too many.
    for (int k = 1; k <= 6; ++k) six += category(k, k <= 5 ? k : 1);
    six += "}\n";
    struct Case {
        const char* what;
        std::string kategorie, bombki;
        std::size_t categories, firstProducts;
        const char* report;
    };
    // The two numbers in each row are the categories kept and the products in the first of them.
    // The rows with a count of 1e9 show that the number written in the file does not set how many
    // products are made: only objects that can be read count.
    const std::vector<Case> cases = {
        {"six categories", six, "bombki\n{\n\ti = 1\n\tobj1\n\t{\n\t\tid = 1\n\t\tcena = 2\n\t}\n}\n", 5, 1,
         "1 categories beyond the first 5 are ignored"},
        {"unbalanced category file", "kategorie\n{\n\ti = 3\n\tk1\n\t{\n\t\tid = 1\n", "", 0, 0, "Napotkano problem"},
        {"damaged product file", "kategorie\n{\n\ti = 2\n" + category(1, 1) + category(2, 7) + "}\n",
         "bombki\n{\n\ti = 1e9\n\tobj1\n\t{\n\t\tid = x\n\t\tgfx = \"gfx/none.png\"\n\t\ts = -3\n\t}\n\tobj2\n\t{\n}\n", 2,
         0, "Napotkano problem"},
        {"a count beyond the objects", "kategorie\n{\n\ti = 2\n" + category(1, 1) + category(2, 7) + "}\n",
         "bombki\n{\n\ti = 1e9\n\tobj1\n\t{\n\t\tid = 4\n\t\tgfx = \"gfx/none.png\"\n\t}\n}\n", 2, 1, ""},
    };
    for (const Case& c : cases) {
        plat::headless::clearRecords();
        const std::string dir = dataDir({{"kategorie.dat", c.kategorie}, {"elementy_bombki.dat", c.bombki}});
        // bDir is global, so it points at the damaged folder only during this one load and is put
        // back before the first ASSERT can leave the test.
        bDir = plat::fromUtf8(dir + "/");
        TTreeScreen loaded;
        loaded.loadKategorie();
        bDir = saved;
        ASSERT_EQ(loaded.kategorie.size(), c.categories) << c.what;
        if (c.categories > 0) {
            EXPECT_EQ(loaded.kategorie[0]->produkty.size(), c.firstProducts) << c.what;
        }
        if (*c.report) {
            EXPECT_TRUE(printed(c.report)) << c.what;
        }
        // The screen runs with what was read: hover, click a slot and a tab, draw.
        ts().kategorie = loaded.kategorie;
        // The picked category has to belong to the new catalogue, or be null when no category was
        // read, before prepare and the frames use it.
        ts().pickedCat = loaded.kategorie.empty() ? nullptr : loaded.kategorie[0];
        ts().prepare();
        for (int i = 0; i < 80; ++i) frame();
        // The second point, 110, 100, falls by the tab that category() places at 106, 98 for k =
        // 1. Press and release get a frame each, so the screen sees both.
        for (const auto& [x, y] : {std::pair{50, 127}, {110, 100}, {400, 300}}) {
            plat::headless::mouseMoveVirtual(gametest::winX(x), gametest::winY(y));
            plat::headless::mousePress(1);
            frame();
            plat::headless::mouseRelease(1);
            frame();
        }
        // A click may have picked up an ornament of this damaged catalogue; the next case starts
        // with an empty hand.
        ts().picked = nullptr;
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
}

TEST_F(TreeData, KilledSaveOfADecoratedTreeLeavesTheOldOrTheNewFile) {
    decorate(*prof);
    // 300 more baubles make the file long, so that a kill has a better chance of landing in the
    // middle of a save.
    for (int i = 0; i < 300; ++i) prof->addObject(createBombka(first(listaBombek), 300 + i % 100, 250 + i / 3));
    prof->stars = 1;
    prof->save();
    const std::string tmpl = bytes(prof->url);
    // Builds the complete file expected for a given star count: the template with only that line
    // changed. The marker text comes back if the line isn't found, which the ASSERT below rules
    // out before the rounds start.
    auto withStars = [&](int s) {
        std::string t = tmpl;
        const std::string from = "\tstars = 1\n";
        const std::size_t at = t.find(from);
        return at == std::string::npos ? std::string("<no stars line>") : t.replace(at, from.size(), "\tstars = " + std::to_string(s) + "\n");
    };
    ASSERT_NE(withStars(1), "<no stars line>");
    std::minstd_rand rng(20261219);
    int last = 1;
    for (int round = 1; round <= 8; ++round) {
        // Gives each round its own range: round 3 writes 30001 to 31000. The star count in the
        // file thus tells which round and which save it came from.
        const int base = round * 10000;
        // The child works on its own copy of the profile, so only the file on disk is shared and
        // the parent's star count stays as it was.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 1; i <= 1000; ++i) {
                prof->stars = base + i;
                prof->save();
            }
            // Ends the child at once, without the exit handlers and the remaining tests it
            // inherited from the parent.
            _exit(0);
        }
        // Waits between 1 and 101 milliseconds. The seed is fixed, but where the kill lands still
        // depends on the machine.
        usleep(static_cast<useconds_t>(1000 + rng() % 100000));
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the child is gone, so no save is still running when the file is read; a
        // child that had already finished is collected here too.
        waitpid(pid, &status, 0);
        const std::string now = bytes(prof->url);
        TKVTFile f;
        f.loadFromText(plat::fromLatin1(now));
        const int stars = f.getInt(U"Profile::stars");
        // Either no save of this round was completed, and the count of the round before still
        // stands, or one of this round's was.
        ASSERT_TRUE(stars == last || (stars > base && stars <= base + 1000)) << "round " << round;
        // A right star count is not enough: every other byte must match too, which shows up a cut
        // or mixed file.
        ASSERT_EQ(now, withStars(stars)) << "round " << round;
        last = stars;
    }
    TProfileData entry;
    entry.url = prof->url;
    EXPECT_EQ(loadProfile(entry)->all.size(), prof->all.size());
}

}  // namespace

namespace {

// Every picture and data file the tree screen reads is in the built resource folder: nothing
// reported at start-up, every piece, panel, tab, sign and ornament loaded.
TEST_F(TreeData, EveryPictureAndFileTheTreeScreenReadsIsInTheBundle) {
    // Any box shown at start-up fails the test, with its text as the message.
    for (const auto& m : startupBoxes()) ADD_FAILURE() << plat::toUtf8(m);
    TTreeScreen& t = ts();
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(t.choinkaDay[static_cast<std::size_t>(i)] && t.choinkaNight[static_cast<std::size_t>(i)]) << i;
        EXPECT_TRUE(t.inactiveImg[static_cast<std::size_t>(i)] && t.activeImg[static_cast<std::size_t>(i)]) << i;
    }
    for (const auto& p : {t.gfxDay, t.gfxNight, t.sun[0], t.sun[1], t.sun[2], t.panelL, t.panelK, t.panelOko,
                          t.panelP, t.pole, t.kosz, t.sign[0], t.sign[1], TSanta::img, pixel})
        EXPECT_TRUE(p);
    for (const char32_t* id : {U"play", U"next", U"prev", U"eye"}) EXPECT_TRUE(t.Gui->getItem(id)) << plat::toUtf8(id);
    ASSERT_EQ(t.kategorie.size(), 5u);
    int tops = 0;
    for (const auto& k : t.kategorie) {
        EXPECT_FALSE(k->produkty.empty()) << k->id;
        for (const auto& d : k->produkty) {
            EXPECT_TRUE(d->gfx) << plat::toUtf8(d->typ) << " " << d->id;
            EXPECT_GT(d->scale, 0.f) << plat::toUtf8(d->typ) << " " << d->id;
            if (auto l = std::dynamic_pointer_cast<TLampkaData>(d)) {
                EXPECT_TRUE(l->light) << "glow of light " << d->id;
            }
            tops += d->isTopStar() ? 1 : 0;
        }
    }
    EXPECT_GE(tops, 1);
    // The tree's points the code relies on: the top and the decoration band.
    EXPECT_TRUE(treetest::onTree(458, 112)) << "just below the top";
    // Together with the point at y 112 this brackets the tree top at x 458.
    EXPECT_FALSE(treetest::onTree(458, 60)) << "above the top";
}

// Where the screens' fixed points meet the art: the main menu's title (at 400, 60) leaves every
// top star hung at the tree top in view, no tree piece reaches down to a floor decoration standing
// behind the tree (y 490 to 520, drawn behind every piece), and the trash can rests on screen.
TEST_F(TreeData, ArtLeavesTheTopStarTheFloorBandAndTheTrashCanInView) {
    // Points outside the picture count as transparent, so callers can pass shifted coordinates
    // without clipping. Alpha up to 8 is ignored as too faint to cover anything.
    auto opaque = [](const plat::Pixmap& pm, int x, int y) {
        return x >= 0 && y >= 0 && x < pm.w && y < pm.h && (pm.at(x, y) >> 24) > 8;
    };
    ASSERT_TRUE(mainMenu && mainMenu->logo);
    const plat::Pixmap title = plat::cellPixmap(mainMenu->logo, 0);
    const int titleL = 400 - static_cast<int>(plat::handleX(mainMenu->logo));
    const int titleT = 60 - static_cast<int>(plat::handleY(mainMenu->logo));
    int stars = 0;
    for (const auto& d : ts().kategorie.at(1)->produkty) {
        if (!d->isTopStar()) continue;
        ++stars;
        const plat::Pixmap star = plat::cellPixmap(d->gfx, 0);
        int covered = 0;
        // Hangs the star by its handle on the tree top: its pixel x lies at screen column czubekX
        // - hx + x, and taking off titleL gives the title's own column. Rows work the same way.
        for (int y = 0; y < star.h; ++y)
            for (int x = 0; x < star.w; ++x)
                if (opaque(star, x, y) && opaque(title, ts().czubekX - d->hx + x - titleL, ts().czubekY - d->hy + y - titleT))
                    ++covered;
        EXPECT_EQ(covered, 0) << "pixels of top star " << d->id << " under the title";
    }
    EXPECT_GE(stars, 1);

    // y grows downwards, so the lowest branch is the largest y of any opaque pixel, taken over the
    // night and the day pieces together.
    int lowestBranch = 0;
    for (const auto* set : {&ts().choinkaNight, &ts().choinkaDay})
        for (int i = 0; i < 5; ++i) {
            const auto& pic = (*set)[static_cast<std::size_t>(i)];
            ASSERT_TRUE(pic);
            const plat::Pixmap pm = plat::cellPixmap(pic, 0);
            const int top = ts().choinkaY[static_cast<std::size_t>(i)] - static_cast<int>(plat::handleY(pic));
            for (int y = 0; y < pm.h; ++y)
                for (int x = 0; x < pm.w; ++x)
                    if (opaque(pm, x, y)) lowestBranch = std::max(lowestBranch, top + y);
        }
    for (const auto& d : ts().kategorie.at(4)->produkty)
        for (int y = 490; y <= 520; y += 5)
            EXPECT_LT(lowestBranch, y - static_cast<float>(d->hy) * d->scaleAt(y))
                << "decoration " << d->id << " standing behind the tree at y " << y;

    ASSERT_TRUE(ts().kosz);
    // The can's place is 750, 560 on a screen of 800 by 600; its right and bottom edges follow
    // from the handle and the picture's size.
    EXPECT_LE(750 - plat::handleX(ts().kosz) + static_cast<float>(plat::imageWidth(ts().kosz)), 800.f);
    EXPECT_LE(560 - plat::handleY(ts().kosz) + static_cast<float>(plat::imageHeight(ts().kosz)), 600.f);
}

}  // namespace
