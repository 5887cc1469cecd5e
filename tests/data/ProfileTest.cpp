// Profile list and profile files: bytes written, read-back, the tree section, levels in
// progress, hostile list files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DataFixture.h"
#include "framework/TKVTFile.h"
#include "framework/TProfile.h"
#include "screen/TProfileManager.h"
#include "match3/TLevel.h"
#include "match3/TLevelManager.h"
#include "platform/Files.h"
#include "platform/Headless.h"

namespace fs = std::filesystem;

namespace {

using ProfileTest = qmtest::DataFixture;

// What createNewProfile() writes for a new player, byte for byte. It grants 10 stars, whereas a
// profile made by the fixture's newProfile() is saved with 0. The choinka section is written even
// when it holds no items.
const char* kBobProfile =
    "profile {\n\tname = \"Bob\"\n\tnrLeveluQuest = 1\n\tnrZestawuQuest = 1\n\tnrLeveluFree = 0\n"
    "\tnrZestawuFree = 0\n\tnrFolderuFree = 0\n\tstars = 10\n\tscore = 0\n\tmode = 0\n\tquestLevel = 0\n"
    "\tFreePlayLevel = 0\n\tchoinka {\n\t\ti = 0\n\t}\n\n}\n\n";

TEST_F(ProfileTest, FirstStartThenBob) {
    TProfileManager m;
    m.loadProfiles();
    EXPECT_EQ(m.profile, nullptr);
    EXPECT_TRUE(m.profiles.empty());
    // Loading without a list file writes an empty one, in which "NULL" stands for no active
    // profile.
    EXPECT_EQ(bytes(TProfileManager::mainFile), "Profiles {\n\ti = 0\n\tActProfile = \"NULL\"\n}\n\n");

    // Escape in the name dialog creates nothing; the menu asks again.
    m.askFirstName = [](const UString&) { return UString(U"//"); };
    // The text "//" is the dialog's answer for a cancelled entry, not a name, so no profile
    // becomes active.
    m.createNewProfile();
    EXPECT_EQ(m.profile, nullptr);

    m.askFirstName = [](const UString&) { return UString(U"Bob"); };
    m.createNewProfile();
    ASSERT_NE(m.profile, nullptr);
    // The folder is named by the id: the code of each capital letter followed by a dash, so B, O,
    // B gives 66-79-66-.
    const std::string folder = plat::toUtf8(TProfileManager::path) + "66-79-66-";
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(bytes(plat::fromUtf8(folder + "/profile.dat")), kBobProfile);
    // The list is already on disk here although the test never calls save(): creating a profile
    // stores both files.
    EXPECT_EQ(
        bytes(TProfileManager::mainFile),
        "Profiles {\n\ti = 1\n\tActProfile = \"66-79-66-\"\n\tProfile1 = \"Bob\", \"66-79-66-\"\n}\n\n");

    // A second manager knows only what the files say. Its profiles are the list entries, while
    // profile is the active player's full data, read from that player's own file.
    TProfileManager again;
    again.loadProfiles();
    ASSERT_EQ(again.profiles.size(), 1u);
    EXPECT_EQ(again.profiles[0]->name, U"Bob");
    EXPECT_EQ(again.profiles[0]->url, m.profile->url);
    ASSERT_NE(again.profile, nullptr);
    EXPECT_EQ(again.profile->name, U"Bob");
    EXPECT_EQ(again.profile->stars, 10);
    EXPECT_EQ(again.profile->nrLeveluQuest, 1);
    EXPECT_EQ(again.profile->nrZestawuQuest, 1);
    EXPECT_FALSE(again.profile->canResumeQuest());
}

TEST_F(ProfileTest, ProfileIds) {
    EXPECT_EQ(getProfileIdByName(U"Bob"), U"66-79-66-");
    EXPECT_EQ(getProfileIdByName(U"bob"), U"66-79-66-");
    EXPECT_EQ(getProfileIdByName(U"a1"), U"65-49-");
    EXPECT_EQ(getProfileIdByName(U"\u00e9"), U"201-");
    // An id is one or more groups of one to seven digits, each closed by a dash. Eight digits, an
    // empty group or a missing last dash fail, and so does any slash or dot, which keeps an id
    // from acting as a path.
    const std::pair<const char32_t*, bool> forms[] = {{U"66-79-66-", true},
                                                      {U"1-", true},
                                                      {U"1234567-", true},
                                                      {U"12345678-", false},
                                                      {U"", false},
                                                      {U"66-79", false},
                                                      {U"-", false},
                                                      {U"6--", false},
                                                      {U"../x-", false},
                                                      {U"/tmp/1-", false},
                                                      {U"66-79-66-/..", false},
                                                      {U"NULL", false}};
    for (const auto& [id, ok] : forms) EXPECT_EQ(isProfileIdForm(id), ok) << plat::toUtf8(id);
}

TEST_F(ProfileTest, ListIsCaseBlindByIdAndNullLeavesNoneActive) {
    writeFile(TProfileManager::mainFile,
              "Profiles {\n\ti = 2\n\tActProfile = \"NULL\"\n\tProfile1 = \"Ann\", \"65-78-78-\"\n"
              "\tProfile2 = \"Bob\", \"66-79-66-\"\n}\n\n");
    TProfileManager m;
    m.loadProfiles();
    EXPECT_EQ(m.profile, nullptr);
    ASSERT_EQ(m.profiles.size(), 2u);
    // The lookup goes by id and returns the list's own entry, not a copy; an unknown id gives
    // null.
    EXPECT_EQ(m.getProfileData(U"66-79-66-"), m.profiles[1]);
    EXPECT_EQ(getProfileIdByName(U"BOB"), m.profiles[1]->getMyID());
    EXPECT_EQ(m.getProfileData(U"1-"), nullptr);
    // A deleted entry keeps its folder on disk.
    m.profiles.erase(m.profiles.begin());
    m.save();
    EXPECT_TRUE(fs::is_directory(plat::toUtf8(TProfileManager::path) + "65-78-78-"));
}

TEST_F(ProfileTest, StatsAndTreeRoundTrip) {
    auto p = newProfile(U"Bob");
    p->stars = 42;
    p->score = 16777217;  // passes through a single-precision float
    p->mode = 1;
    // Adds an item to the profile and returns it, so that the caller can hand the same object to
    // removeObject().
    auto add = [&](int id, const char32_t* typ, std::vector<float> pos) {
        auto o = std::make_shared<TChoinkaItem>();
        o->id = id;
        o->typ = typ;
        o->pos = std::move(pos);
        p->addObject(o);
        return o;
    };
    add(3, U"BOMBKA", {120, 300});
    add(5, U"LANCUCH", {100, 200, 180, 210});
    add(7, U"DEKOR", {457.5f, -12.75f});
    auto gone = add(8, U"LAMPKA", {1, 2});
    // Removed before the save, so the file counts three items and numbers them elm1 to elm3
    // without a gap. The elm number is the place in the list; the item's id is the first value.
    p->removeObject(gone);
    p->save();
    const std::string text = bytes(p->url);
    EXPECT_NE(text.find("\t\ti = 3\n\t\telm1 = \"3\", \"BOMBKA\", \"120.000000 300.000000\"\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\t\telm2 = \"5\", \"LANCUCH\", \"100.000000 200.000000 180.000000 210.000000\"\n"),
              std::string::npos);
    // Positive numbers are written with six decimals here, the negative one with seven.
    EXPECT_NE(text.find("\t\telm3 = \"7\", \"DEKOR\", \"457.500000 -12.7500000\"\n"), std::string::npos);
    // Searching backwards from offset 0 can match only at the very start, so this checks what the
    // file begins with.
    EXPECT_EQ(text.rfind("profile {\n", 0), 0u);

    TProfileRef back = loadProfile(*p);
    EXPECT_EQ(back->name, U"Bob");
    EXPECT_EQ(back->stars, 42);
    // 16777217 is 2^24 + 1, which a single-precision float cannot hold, so it comes back as
    // 16777216. Scores above 2^24 may therefore change by a save and a load.
    EXPECT_EQ(back->score, 16777216);
    EXPECT_EQ(back->mode, 1);
    ASSERT_EQ(back->all.size(), 3u);
    EXPECT_EQ(back->all[0]->id, 3);
    EXPECT_EQ(back->all[0]->typ, U"BOMBKA");
    EXPECT_EQ(back->all[0]->pos, (std::vector<float>{120, 300}));
    EXPECT_EQ(back->all[1]->pos, (std::vector<float>{100, 200, 180, 210}));
    // The fraction is cut towards zero: -12.75 becomes -12, not -13.
    EXPECT_EQ(back->all[2]->pos, (std::vector<float>{457, -12}));  // whole parts
    // Written again, the file is the same bytes apart from the truncated position.
    back->save();
    EXPECT_NE(bytes(p->url).find("\"457.000000 -12.0000000\""), std::string::npos);
}

TEST_F(ProfileTest, TreeEntriesThatMatchNothingAreSkipped) {
    auto p = newProfile(U"Ann");
    // Two of the five entries are dropped: elm2 for its unknown type and elm3 because the
    // ornamentExists hook refuses it. The lower-case "bombka" is accepted and stored in capitals.
    // LANCUCH takes four numbers and the other kept types two, with zeros filling what the text
    // lacks.
    writeFile(p->url,
              "profile {\n\tname = \"Ann\"\n\tchoinka {\n\t\ti = 5\n"
              "\t\telm1 = \"1\", \"bombka\", \"10.5 20\"\n"
              "\t\telm2 = \"2\", \"SANKI\", \"1 2\"\n"
              "\t\telm3 = \"99\", \"LAMPKA\", \"1 2\"\n"
              "\t\telm4 = \"4\", \"LANCUCH\", \"1 2\"\n"
              "\t\telm5 = \"5\", \"OZDOBA\", \"\"\n\t}\n\n}\n\n");
    profileLinks.ornamentExists = [](const UString& typ, int id) { return !(typ == U"LAMPKA" && id == 99); };
    TProfileRef back = loadProfile(*p);
    // profileLinks is global, so the hook is taken out again before other tests load profiles.
    profileLinks.ornamentExists = nullptr;
    ASSERT_EQ(back->all.size(), 3u);
    EXPECT_EQ(back->all[0]->typ, U"BOMBKA");
    EXPECT_EQ(back->all[0]->pos, (std::vector<float>{10, 20}));
    EXPECT_EQ(back->all[1]->pos, (std::vector<float>{1, 2, 0, 0}));  // missing pieces read 0
    EXPECT_EQ(back->all[2]->pos, (std::vector<float>{0, 0}));
}

TEST_F(ProfileTest, HintFlagsWrittenByPlaceReadById) {
    std::vector<std::pair<int, int>> hints{{1, 1}, {2, 0}, {3, 1}};
    profileLinks.hintFlags = [&] { return hints; };
    profileLinks.setHintFlag = [&](int id, int done) {
        for (auto& h : hints)
            if (h.first == id) {
                h.second = done;
                return;
            }
    };
    auto p = newProfile(U"Cy");
    p->save();
    EXPECT_NE(bytes(p->url).find("\tnrFolderuFree = 0\n\thint1 = 1\n\thint2 = 0\n\thint3 = 1\n\tstars = 0\n"),
              std::string::npos);
    // Zeroed between save and load, so the flags expected below can only have come from the file,
    // through setHintFlag.
    for (auto& h : hints) h.second = 0;
    loadProfile(*p);
    EXPECT_EQ(hints, (std::vector<std::pair<int, int>>{{1, 1}, {2, 0}, {3, 1}}));
    // Both hooks hold a reference to the local vector and must be gone before it is destroyed.
    profileLinks = TProfileLinks();
}

TEST_F(ProfileTest, MissingProfileFileReadsEmpty) {
    // Creates only the list entry and never saves a profile, so loadProfile() finds no
    // profile.dat. It still returns an object, with 0 stars rather than a new player's 10.
    auto d = createProfileData(U"Dee", getProfileIdByName(U"Dee"));
    ASSERT_NE(d, nullptr);
    TProfileRef p = loadProfile(*d);
    // Only the name comes from the list: saved nameless, the player would not be found again.
    EXPECT_EQ(p->name, U"Dee");
    EXPECT_EQ(p->getMyID(), U"68-69-69-");
    EXPECT_EQ(p->stars, 0);
    EXPECT_TRUE(p->all.empty());
    EXPECT_FALSE(p->canResumeQuest());
}

TEST_F(ProfileTest, LevelInProgressSavedBesideAndReadBack) {
    writeQuest({3});
    auto p = newProfile(U"Bob");
    p->QUEST_startNew();
    p->QUEST_getLevelAndZestaw();
    // Stops the test here if no level was started, since the next line dereferences questLevel.
    ASSERT_TRUE(p->canResumeQuest());
    // A value set by hand, to tell the saved level from one freshly loaded out of the quest data.
    p->questLevel->starsCollected = 4;
    p->save();
    const UString lvl = p->folder() + U"/questLevel.lvl";
    EXPECT_EQ(plat::fileType(lvl), plat::FILETYPE_FILE);
    // The profile holds only a flag that a level is in progress; the board itself is in
    // questLevel.lvl in the same folder.
    EXPECT_NE(bytes(p->url).find("\tquestLevel = 1\n"), std::string::npos);

    TProfileRef back = loadProfile(*p);
    ASSERT_NE(back->questLevel, nullptr);
    EXPECT_EQ(back->questLevel->starsCollected, 4);
    EXPECT_EQ(back->questLevel->rows, 5);
    EXPECT_EQ(back->questLevel->typ, U"MATCH-3");
    EXPECT_EQ(back->zestawQuest, levelManager->zestawyQuest[0]);

    // A level file the board reader refuses (rows out of range): no level in progress.
    writeFile(lvl, "level {\n\ttyp = \"MATCH-3\"\n\trows = 53\n\tcols = 5\n}\n\n");
    EXPECT_EQ(loadProfile(*p)->questLevel, nullptr);

    // The flag without its file: no level in progress, the next step reloads it.
    fs::remove(plat::toUtf8(lvl));
    // profile.dat has not been rewritten and still says questLevel = 1, so the flag alone is not
    // enough to resume.
    TProfileRef orphan = loadProfile(*p);
    EXPECT_EQ(orphan->questLevel, nullptr);
    EXPECT_FALSE(orphan->canResumeQuest());
}

// ---- hostile list files ------------------------------------------------------------------

TEST_F(ProfileTest, StoredIdNeverChoosesTheFolder) {
    // The profile path ends in a slash, so the first parent_path() only strips it and the second
    // goes up one folder.
    const fs::path home = fs::path(plat::toUtf8(TProfileManager::path)).parent_path().parent_path();
    writeFile(TProfileManager::mainFile,
              "Profiles {\n\ti = 4\n\tActProfile = \"66-79-66-\"\n"
              "\tProfile1 = \"Bob\", \"../../../../evil1-\"\n"
              "\tProfile2 = \"Eve\", \"/tmp/qm-evil2\"\n"
              "\tProfile3 = \"\", \"12-\"\n"
              "\tProfile4 = \"Zed\", \"90-69-68-/../../evil3\"\n}\n\n");
    TProfileManager m;
    m.loadProfiles();
    ASSERT_EQ(m.profiles.size(), 3u);  // the nameless entry is skipped
    for (const auto& d : m.profiles) {
        // The stored ids are ignored and worked out again from the names: Eve gets 69-86-69-
        // whatever her entry says, and every file path is built from that.
        EXPECT_EQ(plat::extractDir(d->url), TProfileManager::path + d->getMyID()) << plat::toUtf8(d->url);
    }
    // ActProfile is compared with the computed ids, so Bob is found as active although the id in
    // his own entry was different.
    ASSERT_NE(m.profile, nullptr);
    m.profile->stars = 3;
    // The disk is searched after this call, so that folders made by the load and by the save both
    // count.
    m.save();
    EXPECT_FALSE(fs::exists("/tmp/qm-evil2"));
    for (const auto& e : fs::recursive_directory_iterator(home.parent_path())) {
        const std::string n = e.path().filename().string();
        EXPECT_EQ(n.find("evil"), std::string::npos) << e.path();
    }
    // Saved again, the list carries the ids computed from the names.
    EXPECT_NE(bytes(TProfileManager::mainFile).find("\tProfile1 = \"Bob\", \"66-79-66-\"\n"),
              std::string::npos);
    EXPECT_EQ(createProfileData(U"x", U"../x-"), nullptr);
    EXPECT_EQ(createProfileData(U"x", U"1-/2-"), nullptr);
    // Each 'a' turns into "65-", three bytes, so 100 letters give 300. The form is right, but the
    // id is refused for its length; common file systems allow 255 bytes in a name.
    UString longName(100, U'a');
    EXPECT_EQ(createProfileData(longName, getProfileIdByName(longName)), nullptr);  // 300 bytes
}

TEST_F(ProfileTest, AbsurdCountsDoNotSpin) {
    const char* lists[] = {
        "Profiles {\n\ti = 1e30\n\tActProfile = \"NULL\"\n\tProfile1 = \"Bob\", \"66-79-66-\"\n}\n\n",
        "Profiles {\n\ti = nan\n\tActProfile = \"NULL\"\n}\n\n",
        "Profiles {\n\ti = -5\n\tActProfile = \"NULL\"\n}\n\n",
    };
    for (const char* l : lists) {
        writeFile(TProfileManager::mainFile, l);
        TProfileManager m;
        m.loadProfiles();
        // The limit is what the lists really contain: one entry in the first and none in the
        // others, whatever i claims.
        EXPECT_LE(m.profiles.size(), 1u) << l;
    }
    auto p = newProfile(U"Bob");
    writeFile(
        p->url,
        "profile {\n\tname = \"Bob\"\n\tstars = 1e30\n\tscore = -1e30\n\tmode = nan\n\tnrLeveluQuest = 1e30\n"
        "\tchoinka {\n\t\ti = 1e30\n\t\telm1 = \"1e30\", \"BOMBKA\", \"1e30 -99999999999\"\n\t}\n\n}\n\n");
    TProfileRef back = loadProfile(*p);
    EXPECT_EQ(back->stars, 2147483647);
    // INT_MIN is written as a subtraction because 2147483648 does not fit an int before the minus
    // sign applies.
    EXPECT_EQ(back->score, -2147483647 - 1);
    EXPECT_EQ(back->mode, 0);
    ASSERT_EQ(back->all.size(), 1u);
    // The item's id is read differently from the numbers above: "1e30" stops at the e and gives 1
    // instead of the largest int.
    EXPECT_EQ(back->all[0]->id, 1);
    // The position passes through an int, so -99999999999 stops at -2^31, a value a float holds
    // exactly.
    EXPECT_EQ(back->all[0]->pos[1], -2147483648.f);
    back->QUEST_nextLevel();  // the level counter saturates instead of overflowing
}

}  // namespace
