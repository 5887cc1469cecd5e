// The profile manager over the main menu, driven by clicks and typed names, with profiles.dat and
// the players' folders read back from disk after every visit: add, rename (the progress moves
// along), a clashing id refused, CANCEL after NEW, delete with its confirmation, pick another
// player; and the first-player dialog refusing a listed player's id.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dialogs/DialogEnv.h"
#include "framework/TxtFile.h"
#include "frontend/TPopUp.h"

namespace {

namespace fs = std::filesystem;
using namespace dialogtest;

// An id is the character code of each letter in upper case, each followed by a dash: B is 66 and O
// is 79, so "Bob", "BOB" and "bob" all give "66-79-66-". The id also names the player's folder, so
// two names that differ in case alone would share one folder.
const char* const kBob = "66-79-66-";
const char* const kAnn = "65-78-78-";
const char* const kRob = "82-79-66-";
const char* const kCy = "67-89-";

// The pop-up's message wraps; its first words stand for it.
bool popUpShown() { return shows(Teksty::txtNameTaken.substr(0, 12)); }

class ProfileManager : public DialogTest {
protected:
    std::string button;  // what the main menu's profile button was last told to show

    void SetUp() override {
        DialogTest::SetUp();
        // The real main menu is not running, so this hook records the name its button would show
        // each time the manager asks for a refresh.
        profileManager->refreshProfileButton = [this] { button = active(); };
    }
    // A listed player with a quest under way.
    static void addPlayer(const UString& name, int stars, bool active = false) {
        // The order matters. The profile needs the url of its data before it can be saved into the
        // right folder, the stars are set after QUEST_startNew because that call sets them to 10,
        // and the list is saved last so that it holds the new entry.
        auto d = createProfileData(name, getProfileIdByName(name));
        ASSERT_TRUE(d);
        auto p = std::make_shared<TProfile>();
        p->name = name;
        p->url = d->url;
        p->QUEST_startNew();
        p->stars = stars;
        p->save();
        profileManager->profiles.push_back(d);
        if (active) profileManager->profile = p;
        profileManager->save();
    }
    // Faded in, with no dialog of its own open over it.
    static bool open() {
        // The name dialog counts as closed by its _exit flag and the delete confirmation by an
        // alpha of 0. The base SetUp puts both in that state, so this can hold before either has
        // been opened.
        return profileManager->alpha == 1.f && profileManager->dAlpha == 1.f && enterText->_exit == 1 &&
               deleteProfile->alpha == 0.f && !popUpShown();
    }
    // Rows are 24 high and start at y 200. The extra 12 aims at the middle, so row 1 is clicked at
    // y 236, away from the edges it shares with its neighbours.
    static void clickRow(int r) { clickAt(442, 200 + 24 * r + 12); }
    static void click(const char32_t* id) {
        ASSERT_TRUE(clickItem(profileManager->Gui, id)) << plat::toUtf8(id);
    }
    // Blocks until the dialog closes. The script therefore has to be filled in beforehand, and run
    // reports a step that was never reached.
    void visit() {
        run([] { return profileManager->mainLoop(); });
    }
    static std::string active() {
        return profileManager->profile ? plat::toUtf8(profileManager->profile->name) : "(none)";
    }
};

using Entries = std::vector<std::pair<std::string, std::string>>;

// Three visits in a row build on each other's files: Ann is added, Bob is renamed to Rob, and Ann
// is picked again.
TEST_F(ProfileManager, AddRenameAndPickWithTheFilesAfterEachVisit) {
    addPlayer(U"Bob", 37, true);

    // The carriage return at the end of the typed text is the Enter that closes the name dialog.
    // OK may be clicked only once open() holds again, since the click would otherwise meet the
    // name dialog.
    script.at("open", open, [] { click(U"NEW"); })
        .at("name dialog", nameDialogOpen, [] { plat::headless::typeText(U"Ann\r"); })
        .at("back", open, [] { click(U"OK"); });
    visit();
    StoredList s = storedList();
    EXPECT_EQ(s.entries, (Entries{{"Bob", kBob}, {"Ann", kAnn}}));
    EXPECT_EQ(s.active, kAnn);
    EXPECT_EQ(active(), "Ann");
    // A player added with NEW has 0 stars, as no quest has been started for her. The first player,
    // made by createNewProfile, has 10.
    EXPECT_EQ(storedNumber(kAnn, U"profile::stars"), 0);
    EXPECT_EQ(storedNumber(kBob, U"profile::stars"), 37);
    EXPECT_EQ(button, "Ann");

    // Bob becomes Rob: his stars, quest and tree move to the folder of the new name.
    script = {};
    // Adding Ann made her active, so Bob's row has to be selected before RENAME. The dialog opens
    // with his name in it, and three backspaces clear it.
    script.at("open", open, [] { clickRow(0); })
        .after(2, "rename", [] { click(U"RENAME"); })
        .at("name dialog", nameDialogOpen, [] { plat::headless::typeText(U"\b\b\bRob\r"); })
        .at("back", open, [] { click(U"OK"); });
    visit();
    s = storedList();
    EXPECT_EQ(s.entries, (Entries{{"Rob", kRob}, {"Ann", kAnn}}));
    EXPECT_EQ(s.active, kRob);
    EXPECT_EQ(active(), "Rob");
    EXPECT_EQ(button, "Rob");
    EXPECT_EQ(storedNumber(kRob, U"profile::stars"), 37);
    // The name is stored inside profile.dat as well as in the list, so a rename has to rewrite it
    // there and not just move the folder.
    EXPECT_EQ(plat::toUtf8(
                  loadKVTFile(plat::fromUtf8(folderOf(kRob) + "/profile.dat")).getString(U"profile::name")),
              "Rob");
    EXPECT_FALSE(fs::exists(folderOf(kBob)));
    // The next start finds him.
    profileManager->loadProfiles();
    // loadProfiles reads everything from disk again, so these checks do not rest on what the last
    // visit left in memory.
    ASSERT_TRUE(profileManager->profile);
    EXPECT_EQ(active(), "Rob");
    EXPECT_EQ(profileManager->profile->stars, 37);

    // Picking Ann.
    script = {};
    // The rename kept Rob in the first place of the list, so Ann is still row 1.
    script.at("open", open, [] { clickRow(1); }).after(2, "ok", [] { click(U"OK"); });
    visit();
    EXPECT_EQ(storedList().active, kAnn);
    EXPECT_EQ(active(), "Ann");
    EXPECT_EQ(profileManager->profile->stars, 0);
    EXPECT_EQ(button, "Ann");
    EXPECT_GT(menu.fromOther, 0);
    EXPECT_GT(menu.draws, 0);
}

// "BOB" is a different text from "Bob" but has the same id. Accepting it would give two players
// one folder, so both NEW and RENAME must refuse it and leave Bob's 37 stars alone.
TEST_F(ProfileManager, ANameWithAListedIdIsRefusedWithThePopUp) {
    addPlayer(U"Bob", 37, true);
    addPlayer(U"Ann", 12);
    int popUps = 0;
    // The pop-up stays up for more than one frame. Counting just the change from hidden to shown
    // gives one for each pop-up instead of one for each frame.
    script.everyFrame = [&] {
        static bool was = false;
        const bool now = popUpShown();
        if (now && !was) ++popUps;
        was = now;
    };
    // After each refusal the name dialog comes back with the refused text, so the steps wait for
    // that entry as well as for the fade. The first round gives up with Escape. The second closes
    // the pop-up with Escape, which must not cancel the rename beneath it, then clears "bob" and
    // types a free name.
    script.at("open", open, [] { click(U"NEW"); })
        .at("name dialog", nameDialogOpen, [] { plat::headless::typeText(U"BOB\r"); })
        .at(
            "pop-up", [] { return popUpShown(); }, [] { tap(plat::VK::Enter); })
        .at(
            "name dialog again, with the name typed",
            [] { return nameDialogOpen() && enterText->entry == U"BOB"; },
            [] { plat::headless::typeText(U"\x1b"); })
        .at("back", open, [] { clickRow(1); })
        .after(2, "rename Ann", [] { click(U"RENAME"); })
        .at("rename dialog", nameDialogOpen, [] { plat::headless::typeText(U"\b\b\bbob\r"); })
        .at(
            "pop-up", [] { return popUpShown(); }, [] { tap(plat::VK::Escape); })
        .at(
            "rename dialog again", [] { return nameDialogOpen() && enterText->entry == U"bob"; },
            [] { plat::headless::typeText(U"\b\b\bAnnie\r"); })
        .at("back again", open, [] { click(U"OK"); });
    visit();
    EXPECT_EQ(popUps, 2);
    const StoredList s = storedList();
    EXPECT_EQ(s.entries, (Entries{{"Bob", kBob}, {"Annie", "65-78-78-73-69-"}}));
    EXPECT_EQ(storedNumber(kBob, U"profile::stars"), 37);
    EXPECT_EQ(storedNumber("65-78-78-73-69-", U"profile::stars"), 12);
    // Renaming to the same name in other letters is no clash.
    script = {};
    // The id stays "66-79-66-", and the one entry that has it is the player being renamed. The
    // folder keeps its place and its progress, and only the spelling in the list changes.
    script.at("open", open, [] { clickRow(0); })
        .after(2, "rename", [] { click(U"RENAME"); })
        .at("dialog", nameDialogOpen, [] { plat::headless::typeText(U"\b\b\bBOB\r"); })
        .at("back", open, [] { click(U"OK"); });
    visit();
    EXPECT_EQ(storedList().entries[0], std::make_pair(std::string("BOB"), std::string(kBob)));
    EXPECT_EQ(storedNumber(kBob, U"profile::stars"), 37);
}

// NEW writes the new player at once, while a rename waits in the dialog's working list until OK.
// CANCEL therefore drops Bob's rename to Rob but cannot undo Ann, who also stays the active
// player.
TEST_F(ProfileManager, CancelAfterNewKeepsTheNewPlayerListedAndDropsTheRest) {
    addPlayer(U"Bob", 37, true);
    script.at("open", open, [] { clickRow(0); })
        .after(2, "rename", [] { click(U"RENAME"); })
        .at("rename dialog", nameDialogOpen, [] { plat::headless::typeText(U"\b\b\bRob\r"); })
        .at("back", open, [] { click(U"NEW"); })
        .at("name dialog", nameDialogOpen, [] { plat::headless::typeText(U"Ann\r"); })
        .at("back again", open, [] { click(U"CANCEL"); });
    visit();
    StoredList s = storedList();
    EXPECT_EQ(s.entries, (Entries{{"Bob", kBob}, {"Ann", kAnn}}));
    EXPECT_EQ(s.active, kAnn);
    EXPECT_EQ(storedNumber(kBob, U"profile::stars"), 37);
    EXPECT_FALSE(fs::exists(folderOf(kRob)));
    // Reading the files again shows that Ann was stored as the active player and not just set in
    // memory.
    profileManager->loadProfiles();
    EXPECT_EQ(active(), "Ann");

    // Escape after NEW hands nothing back either, and the new player is still listed.
    script = {};
    script.at("open", open, [] { click(U"NEW"); })
        .at("name dialog", nameDialogOpen, [] { plat::headless::typeText(U"Cy\r"); })
        .at("back", open, [] { tap(plat::VK::Escape); });
    visit();
    EXPECT_EQ(active(), "Cy");
    EXPECT_EQ(button, "Cy") << "the menu's button follows however the dialog closed";
    // Writing the list from memory shows that the manager itself holds Cy. Had the cancelled visit
    // put back an older list, this save would lose the player.
    profileManager->save();
    s = storedList();
    EXPECT_EQ(s.entries.size(), 3u);
    EXPECT_EQ(s.active, kCy);
    EXPECT_EQ(s.entries.back(), std::make_pair(std::string("Cy"), std::string(kCy)));
}

TEST_F(ProfileManager, DeleteAsksFirstAndKeepsTheFolders) {
    addPlayer(U"Bob", 37, true);
    addPlayer(U"Ann", 12);
    addPlayer(U"Cy", 5);
    // Ann's row is clicked first because DELETE acts on the selected row. Escape in the
    // confirmation must keep her, so the same button is clicked again for the second try.
    script.at("open", open, [] { clickRow(1); })
        .after(2, "delete", [] { click(U"DELETE"); })
        .at("confirmation", deleteDialogOpen, [] { tap(plat::VK::Escape); })
        .at(
            "kept", [] { return open() && deleteProfile->alpha == 0.f; },
            [] {
                // This is the dialog's working list, still complete after the refusal. The stored
                // list is looked at after OK.
                EXPECT_EQ(profileManager->_profilesList.size(), 3u);
                click(U"DELETE");
            })
        .at("confirmation again", deleteDialogOpen, [] { tap(plat::VK::Enter); })
        .at(
            "deleted", [] { return open() && deleteProfile->alpha == 0.f; }, [] { click(U"OK"); });
    visit();
    EXPECT_EQ(storedList().entries, (Entries{{"Bob", kBob}, {"Cy", kCy}}));
    EXPECT_EQ(storedList().active, kBob);
    // Deleting takes the entry out of the list and leaves the folder, so Ann's 12 stars can still
    // be read by her id.
    EXPECT_EQ(storedNumber(kAnn, U"profile::stars"), 12);

    // The active player deleted: the first one left takes over.
    script = {};
    // No row is clicked this time, so DELETE acts on the active player, Bob. Cy is the one left,
    // and his own progress has to be loaded with him, which the 5 stars show.
    script.at("open", open, [] { click(U"DELETE"); })
        .at("confirmation", deleteDialogOpen, [] { tap(plat::VK::Enter); })
        .at(
            "deleted", [] { return open() && deleteProfile->alpha == 0.f; }, [] { click(U"OK"); });
    visit();
    EXPECT_EQ(storedList().entries, (Entries{{"Cy", kCy}}));
    EXPECT_EQ(active(), "Cy");
    EXPECT_EQ(profileManager->profile->stars, 5);
    EXPECT_TRUE(fs::exists(folderOf(kBob) + "/profile.dat"));
}

TEST_F(ProfileManager, RowsScrollHighlightAndHideWhatCannotBeUsed) {
    addPlayer(U"Solo", 1, true);
    // The dialog's methods are called directly here, without its loop: prepare fills the working
    // list and _updateProfiles decides which buttons can be used.
    profileManager->prepare();
    profileManager->_updateProfiles();
    EXPECT_TRUE(visible(profileManager->Gui, U"RENAME"));
    EXPECT_FALSE(visible(profileManager->Gui, U"DELETE")) << "the only player cannot be deleted";

    for (const char32_t* n : {U"P2", U"P3", U"P4", U"P5", U"P6"}) addPlayer(n, 0);
    profileManager->prepare();
    std::vector<int> at;
    for (int k = 0; k < 3; ++k) {
        // UP raises the index of the first row shown and DOWN lowers it. With six players it stops
        // at 2 and at 0, so the third call in each direction changes nothing.
        profileManager->UP();
        at.push_back(profileManager->startN);
    }
    for (int k = 0; k < 3; ++k) {
        profileManager->DOWN();
        at.push_back(profileManager->startN);
    }
    EXPECT_EQ(at, (std::vector<int>{1, 2, 2, 1, 0, 0}));

    // Row colours: the active row red when opened; a clicked row yellow under the mouse, then
    // green, and the active row blue. The shared edge of two rows belongs to the lower one.
    auto colour = [](const char32_t* name) {
        // Takes the first text with this name that is not pure black, so a black copy of the name
        // is passed over. The colour comes back as "r,g,b", or as "none" when there is no such
        // text.
        for (const auto& c : plat::headless::lastFrame())
            if (c.kind == plat::headless::DrawCmd::Text && c.text == name &&
                (c.state.r || c.state.g || c.state.b))
                return std::to_string(c.state.r) + "," + std::to_string(c.state.g) + "," +
                       std::to_string(c.state.b);
        return std::string("none");
    };
    std::vector<std::string> seen;
    script
        .at("open", open,
            [&] {
                seen.push_back(colour(U"Solo"));
                seen.push_back(colour(U"P2"));
                plat::headless::mouseMoveVirtual(gametest::winX(442), gametest::winY(224));
            })
        .after(2, "on the edge",
               [] {
                   // y 224 is 200 + 24, the bottom of row 0 and the top of row 1. A row owns its
                   // top edge but not its bottom one, so exactly one row is under the mouse.
                   EXPECT_EQ(profileManager->over.get(), profileManager->_profilesList[1].get());
                   clickRow(1);
               })
        .after(2, "clicked",
               [&] {
                   seen.push_back(colour(U"P2"));
                   seen.push_back(colour(U"Solo"));
                   plat::headless::mouseMoveVirtual(gametest::winX(100), gametest::winY(100));
               })
        .after(2, "moved away", [&] {
            seen.push_back(colour(U"P2"));
            tap(plat::VK::Escape);
        });
    visit();
    // In order: Solo active, P2 plain grey, P2 selected under the mouse, Solo active but no longer
    // selected, and P2 selected with the mouse away.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"255,0,0", "200,200,200", "255,255,0", "50,50,250", "0,255,0"}));
    EXPECT_EQ(active(), "Solo") << "Escape picks nothing";
}

// Players are listed but none is active, which the file stores as "NULL". The dialog must still
// compare a typed name with the list, or "BOB" would start over in Bob's folder.
TEST_F(ProfileManager, TheFirstPlayerDialogRefusesAListedPlayersId) {
    addPlayer(U"Bob", 37);
    profileManager->profile = nullptr;
    profileManager->save();
    ASSERT_EQ(storedList().active, "NULL");
    // Cancel is hidden when a first player is asked for, and the refusal must not bring it back. A
    // free name then ends the loop.
    script.at("name dialog", nameDialogOpen, [] { plat::headless::typeText(U"BOB\r"); })
        .at(
            "pop-up", [] { return popUpShown(); }, [] { tap(plat::VK::Enter); })
        .at("asked again", nameDialogOpen, [] {
            EXPECT_FALSE(visible(enterText->Gui, U"cancel"));
            plat::headless::typeText(U"Amy\r");
        });
    run([] {
        profileManager->createNewProfile();
        return 0;
    });
    const StoredList s = storedList();
    EXPECT_EQ(s.entries, (Entries{{"Bob", kBob}, {"Amy", "65-77-89-"}}));
    EXPECT_EQ(s.active, "65-77-89-");
    EXPECT_EQ(storedNumber(kBob, U"profile::stars"), 37);
    // The 10 stars show that a quest is started for the first player, and Bob's 37 show that the
    // refused name did not touch his folder.
    EXPECT_EQ(storedNumber("65-77-89-", U"profile::stars"), 10);
    EXPECT_EQ(button, "Amy");
    // The store refuses it too, whoever asks.
    EXPECT_FALSE(profileManager->createFirstProfile(U"bOb"));
    EXPECT_EQ(storedList().entries.size(), 2u);

    // Escape creates nothing (the main menu asks again).
    profileManager->profile = nullptr;
    script = {};
    // Escape still works although the cancel button is hidden. The profile stays null and the list
    // keeps its two entries.
    script.at("name dialog", nameDialogOpen, [] { plat::headless::typeText(U"\x1b"); });
    run([] {
        profileManager->createNewProfile();
        return 0;
    });
    EXPECT_FALSE(profileManager->profile);
    EXPECT_EQ(profileManager->profiles.size(), 2u);
}

}  // namespace

namespace {

TEST_F(ProfileManager, RenamedFoldersMoveInTwoStepsSoANameGivenUpCanBeTaken) {
    addPlayer(U"Bob", 37, true);
    addPlayer(U"Ann", 12);
    addPlayer(U"Dee", 3);  // deleted in this visit: her folder is left on disk
    const std::vector<TProfileDataRef> before = profileManager->profiles;
    std::vector<TProfileDataRef> list;
    for (std::size_t k = 0; k < 2; ++k) list.push_back(copyProfileData(*before[k]));
    list[0]->name = U"Cy";   // Bob gives up his name ...
    list[1]->name = U"Bob";  // ... and Ann takes it
    const auto moved = TProfileManager::moveRenamedFolders(list, before);
    EXPECT_EQ(moved.size(), 2u);
    EXPECT_EQ(storedNumber(kCy, U"profile::stars"), 37);
    EXPECT_EQ(storedNumber(kBob, U"profile::stars"), 12);
    EXPECT_EQ(plat::toUtf8(loadKVTFile(list[1]->url).getString(U"profile::name")), "Bob");
    EXPECT_FALSE(fs::exists(folderOf(kAnn)));

    // A name whose folder a deleted player left behind: the move is refused, nothing there is
    // removed, and the player keeps the old name and folder.
    std::vector<TProfileDataRef> again{list[0]};
    const std::vector<TProfileDataRef> cyBefore{copyProfileData(*list[0])};
    again[0]->name = U"Dee";
    EXPECT_TRUE(TProfileManager::moveRenamedFolders(again, cyBefore).empty());
    EXPECT_EQ(storedNumber("68-69-69-", U"profile::stars"), 3);
    EXPECT_EQ(storedNumber(kCy, U"profile::stars"), 37);
    EXPECT_EQ(plat::toUtf8(again[0]->name), "Cy");
    EXPECT_EQ(TProfileManager::folderIdOf(*again[0]), plat::fromUtf8(kCy));
    for (const auto& e : fs::directory_iterator(plat::toUtf8(TProfileManager::path)))
        EXPECT_EQ(e.path().string().find(".moving"), std::string::npos) << e.path();

    // A move cut short earlier left the progress beside an empty folder: it is taken back.
    const std::string cy = folderOf(kCy);
    fs::rename(cy, cy + ".moving");
    fs::create_directories(cy);
    again[0]->name = U"Eve";
    TProfileManager::moveRenamedFolders(again, cyBefore);
    EXPECT_EQ(storedNumber("69-86-69-", U"profile::stars"), 37);
    EXPECT_FALSE(fs::exists(cy + ".moving"));
}

// A deleted player's folder stays on disk. Renaming another player to that name is refused as
// a listed name is (the pop-up, then the name dialog again), and removes nothing; a name whose
// folder a listed player gives up in the same visit can still be taken.
TEST_F(ProfileManager, RenamingOntoADeletedPlayersFolderIsRefused) {
    addPlayer(U"Bob", 37, true);
    addPlayer(U"Ann", 12);
    addPlayer(U"Dee", 3);
    profileManager->profiles.pop_back();  // deleted: her folder stays
    profileManager->save();
    auto keptShown = [] { return shows(Teksty::txtNameKept.substr(0, 12)); };
    script.at("open", open, [] { clickRow(0); })
        .after(2, "rename Bob", [] { click(U"RENAME"); })
        .at("rename dialog", nameDialogOpen, [] { plat::headless::typeText(U"\b\b\bDee\r"); })
        .at("pop-up", keptShown, [] { tap(plat::VK::Enter); })
        .at(
            "rename dialog again, with the name typed",
            [] { return nameDialogOpen() && enterText->entry == U"Dee"; },
            [] { plat::headless::typeText(U"\b\b\bCy\r"); })
        .at("back", open, [] { clickRow(1); })
        .after(2, "rename Ann", [] { click(U"RENAME"); })
        .at("rename Ann dialog", nameDialogOpen, [] { plat::headless::typeText(U"\b\b\bBob\r"); })
        .at("back again", open, [] { click(U"OK"); });
    visit();
    EXPECT_EQ(storedList().entries, (Entries{{"Cy", kCy}, {"Bob", kBob}}));
    EXPECT_EQ(storedNumber("68-69-69-", U"profile::stars"), 3);
    EXPECT_EQ(storedNumber(kCy, U"profile::stars"), 37);
    EXPECT_EQ(storedNumber(kBob, U"profile::stars"), 12);
    // The row selected last is picked: Ann, now Bob.
    EXPECT_EQ(active(), "Bob");
    EXPECT_EQ(profileManager->profile->stars, 12);
}

// A new player with the name of a deleted one takes that player back, progress and all.
TEST_F(ProfileManager, NewWithADeletedPlayersNameTakesThatPlayerBack) {
    addPlayer(U"Bob", 37, true);
    addPlayer(U"Ann", 12);
    profileManager->profiles.pop_back();  // deleted: her folder stays
    profileManager->save();
    script.at("open", open, [] { click(U"NEW"); })
        .at("name dialog", nameDialogOpen, [] { plat::headless::typeText(U"ANN\r"); })
        .at("back", open, [] { click(U"OK"); });
    visit();
    EXPECT_EQ(storedList().entries, (Entries{{"Bob", kBob}, {"Ann", kAnn}}));
    EXPECT_EQ(active(), "Ann");
    EXPECT_EQ(profileManager->profile->stars, 12);
    EXPECT_EQ(profileManager->profile->nrLeveluQuest, 1);
    EXPECT_EQ(storedNumber(kAnn, U"profile::stars"), 12);
    EXPECT_EQ(storedNumber(kBob, U"profile::stars"), 37);
    EXPECT_EQ(button, "Ann");
}

}  // namespace
