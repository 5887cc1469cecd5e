// The dialogs in a real window (run under Xvfb), driven from outside with xdotool as a player
// drives them: the first player's name typed key by key (with its limits), the profile manager
// with its nested dialogs, the pick-mode dialog, the pop-up and the options dialog. A stand-in
// night garden lies beneath them where the main menu will be. Screenshots of each go to
// <build>/tests/windowed_dialogs_shots/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "framework/Folders.h"
#include "framework/TMouse.h"
#include "screen/TOptions.h"
#include "screen/TProfileManager.h"
#include "framework/TSnow.h"
#include "framework/TxtFile.h"
#include "frontend/TDeleteProfile.h"
#include "frontend/TEnterText.h"
#include "frontend/TPickMode.h"
#include "frontend/TPopUp.h"
#include "game/GameEnv.h"
#include "game/WindowDriver.h"
#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "platform/Draw.h"
#include "platform/Input.h"
#include "platform/Platform.h"

namespace {

namespace fs = std::filesystem;
using gametest::Script;

// QM_BINARY_DIR has to be defined by the build as a string literal, since it is turned into a
// std::string here.
std::string shotDir() { return std::string(QM_BINARY_DIR) + "/tests/windowed_dialogs_shots"; }

using windowtest::clickAt;
using windowtest::px;
using windowtest::py;
using windowtest::ShotMouse;
using windowtest::xdo;
// Set once by startInWindow at the top of the test. The everyFrame hooks use it without a null
// check, so the ASSERT on it has to come before any script is installed.
ShotMouse* shots = nullptr;

// Where the main menu will be: the night garden with its snow.
class Garden : public TEkran {
public:
    // Loaded while the object is being constructed, with a path built on bDir. The test therefore
    // creates its Garden after startInWindow, not as a global.
    plat::PictureRef back = plat::loadPicture(bDir + U"gfx/gui/treeScreen/back.jpeg");
    void draw() override {
        // Colour, alpha and scale stay set from one draw call to the next, so they are put back to
        // neutral; otherwise the picture would take on whatever was drawn before it.
        plat::setColor(255, 255, 255);
        plat::setAlpha(1);
        plat::setScale(1, 1);
        plat::drawImage(back, 0, 0);
        _drawSnow();
    }
};

// A missing gui and an unknown id end in the same failure. ASSERT_TRUE leaves only this helper, so
// the calling step carries on without its click and the script shows the consequence later.
void clickItem(const std::shared_ptr<TGui>& gui, const char32_t* id) {
    auto w = gui ? gui->getItem(id) : nullptr;
    ASSERT_TRUE(w) << plat::toUtf8(id);
    clickAt(w->dim.x, w->dim.y);
}
// Parks the pointer out of the way before a shot.
void park() { xdo("mousemove " + std::to_string(px(760)) + " " + std::to_string(py(40))); }

// Waits for full opacity as well as for _exit to be 0, so no key is sent while the dialog is still
// fading in.
bool nameOpen() { return enterText->_exit == 0 && enterText->alpha == 1.f; }
// The manager can be fully visible with another dialog on top of it, so its own alpha is not
// enough: the name dialog must have ended and the delete confirmation must have faded out
// completely. The steps after each nested dialog rely on this to know that the manager has control
// again.
bool managerOpen() {
    return profileManager->alpha == 1.f && profileManager->dAlpha == 1.f && enterText->_exit == 1 &&
           deleteProfile->alpha == 0.f;
}

}  // namespace

// Every dialog runs its own loop and returns only when it is closed. So each part first builds a
// Script, installs it, makes the blocking call, and uninstalls it afterwards; the steps run while
// that call is looping. A step made with at waits for a condition, one made with after waits a
// number of frames. The parts build on each other: the manager needs the Bob created by the first
// one.
TEST(DialogWindow, NamesTypedKeyByKeyTheManagerAndEveryDialogShownAsAPlayerSeesThem) {
    shots = windowtest::startInWindow(shotDir());
    ASSERT_TRUE(shots);
    Garden garden;
    mainMenuScreen = &garden;
    // The start values that nameOpen and managerOpen read: no name dialog running and no
    // confirmation visible.
    enterText->_exit = 1;
    deleteProfile->alpha = deleteProfile->dAlpha = 0;
    // Positions come from arithmetic, not from chance, so each run starts with the same snow: k =
    // 7 gives x = 917 % 800 = 117, y = 259 and a third argument of 37.
    for (int k = 0; k < 60; ++k) createSnowFlake(k * 131 % 800, k * 37 % 600, 30 + k % 90, 620);

    // The first player: the name dialog typed key by key, with the keys it must ignore.
    Script s;
    s.frameLimit = 60 * 60;
    // A shot step only sets the wanted name; the picture is written by store() in a following
    // frame. That is why a few frames pass before the next step changes the screen.
    s.everyFrame = [] { shots->store(); };
    s.at("name dialog", nameOpen,
         [] {
             park();
             xdo("key Return");  // nothing to accept yet
         })
        .after(20, "still open",
               [] {
                   // Had Return accepted the empty name, _exit would no longer be 0 by now.
                   EXPECT_TRUE(nameOpen());
                   shots->wanted = "01_name_dialog_empty";
               })
        .after(5, "type", [] { xdo("type --delay 40 'Ab c-Defghijklmnop'"); })
        .at(
            "typed", [] { return enterText->entry.size() == 12; }, [] {})
        .after(20, "full",
               [] {
                   // The space and the hyphen are dropped and do not count towards the limit, so
                   // the twelfth letter is l. The step before fires as soon as twelve are in; the
                   // 20 frames give m, n, o and p time to arrive and be refused.
                   EXPECT_EQ(plat::toUtf8(enterText->entry), "AbcDefghijkl");
                   shots->wanted = "02_name_dialog_twelve_letters";
               })
        .after(5, "erase, once more than needed",
               [] {
                   std::string keys;
                   // Twelve letters need twelve BackSpaces; the thirteenth meets an empty entry
                   // and must do no harm.
                   for (int k = 0; k < 13; ++k) keys += " BackSpace";
                   xdo("key --delay 30" + keys);
               })
        .at(
            "empty", [] { return enterText->entry.empty(); }, [] {})
        .after(20, "empty again", [] { xdo("key --delay 40 B o b"); })
        .at(
            "Bob", [] { return enterText->entry == U"Bob" && enterText->switch_ == 1; },
            [] { shots->wanted = "03_name_dialog_bob"; })
        .after(5, "enter", [] { xdo("key Return"); });
    s.install();
    profileManager->createNewProfile();
    Script::uninstall();
    EXPECT_TRUE(s.finished()) << "stopped at " << s.pending();
    ASSERT_TRUE(profileManager->profile);
    EXPECT_EQ(plat::toUtf8(profileManager->profile->name), "Bob");
    // The folder is named by character codes, each followed by a hyphen: 66-79-66- is B, O, B in
    // capitals, although the name itself stays Bob. The same folder would serve "bob", which the
    // manager is expected to refuse below.
    EXPECT_TRUE(fs::exists(plat::toUtf8(TProfileManager::path) + "66-79-66-/profile.dat"));

    // The manager: NEW, a clashing name refused, then Ann; Bob selected, the delete
    // confirmation kept, a rename cancelled, OK.
    Script m;
    m.frameLimit = 60 * 90;
    m.everyFrame = [] { shots->store(); };
    // The refused name closes the name dialog before the pop-up shows, and the dialog opens again
    // after it. Three BackSpaces clear what may be left of "bob" before Ann is typed.
    m.at("manager", managerOpen, [] { park(); })
        .after(10, "manager shot", [] { shots->wanted = "04_profile_manager"; })
        .after(5, "new", [] { clickItem(profileManager->Gui, U"NEW"); })
        .at("new name", nameOpen, [] { xdo("key --delay 40 b o b Return"); })
        .at(
            "pop-up", [] { return myPopUp->txt == Teksty::txtNameTaken && enterText->_exit == 1; }, [] {})
        .after(15, "pop-up shot",
               [] {
                   park();
                   shots->wanted = "05_name_taken_pop_up";
               })
        .after(5, "pop-up ok", [] { xdo("key Return"); })
        .at("new name again", nameOpen,
            [] { xdo("key --delay 40 BackSpace BackSpace BackSpace A n n Return"); })
        .at("back", managerOpen, [] { clickAt(442, 212); })
        .after(10, "selected",
               [] {
                   // The click at (442, 212) in the list has just made Bob the current player
                   // again, after Ann was created last.
                   park();
                   shots->wanted = "06_manager_two_players";
               })
        .after(5, "delete", [] { clickItem(profileManager->Gui, U"DELETE"); })
        .at(
            "confirmation", [] { return deleteProfile->alpha == 1.f && deleteProfile->dAlpha == 1.f; },
            [] {
                park();
                shots->wanted = "07_delete_confirmation";
            })
        .after(5, "keep", [] { xdo("key Escape"); })
        .at("kept", managerOpen, [] { clickItem(profileManager->Gui, U"RENAME"); })
        .at("rename", nameOpen,
            [] {
                park();
                shots->wanted = "08_rename";
            })
        .after(5, "cancel rename", [] { xdo("key Escape"); })
        .at("after rename", managerOpen, [] { clickItem(profileManager->Gui, U"OK"); });
    m.install();
    profileManager->mainLoop();
    Script::uninstall();
    EXPECT_TRUE(m.finished()) << "stopped at " << m.pending();
    // Two profiles prove that the clash added none and that Escape in the confirmation deleted
    // none; the names prove that the cancelled rename changed nothing.
    ASSERT_EQ(profileManager->profiles.size(), 2u);
    EXPECT_EQ(plat::toUtf8(profileManager->profiles[1]->name), "Ann");
    EXPECT_EQ(plat::toUtf8(profileManager->profile->name), "Bob");

    // Pick mode, the pop-up and the options dialog.
    Script p;
    p.everyFrame = [] { shots->store(); };
    // Nothing is waited for but frames; the return value of mainLoop shows whether Return was
    // taken.
    p.after(10, "pick mode", [] {
         park();
         shots->wanted = "09_pick_mode";
     }).after(5, "enter", [] { xdo("key Return"); });
    p.install();
    EXPECT_EQ(pickMode->mainLoop(), 1);
    Script::uninstall();

    Script q;
    q.everyFrame = [] { shots->store(); };
    q.after(10, "pop-up", [] { shots->wanted = "10_yes_or_no"; }).after(5, "no", [] {
        clickItem(myPopUp->gui, U"no");
    });
    q.install();
    EXPECT_EQ(yesOrNo(U"Start the quest again from the first level? Your tree stays as it is.", &garden), 0);
    Script::uninstall();

    Script o;
    o.everyFrame = [] { shots->store(); };
    o.at(
         "options", [] { return options->alpha == 1.f; }, [] { clickItem(options->Gui, U"minus2"); })
        .after(10, "options shot",
               [] {
                   park();
                   shots->wanted = "11_options";
               })
        .after(5, "close", [] { xdo("key Escape"); });
    o.install();
    options->mainLoop(&garden);
    Script::uninstall();
    EXPECT_TRUE(o.finished()) << "stopped at " << o.pending();
    // Checked after Escape has closed the dialog, so the single click on minus2 must survive the
    // closing.
    EXPECT_EQ(options->soundVol, 4);

    // Three shots of the name dialog, five of the manager and one each of the last three dialogs.
    // A name set before the previous shot was stored would replace it and lower the count.
    EXPECT_EQ(shots->saved.size(), 11u);
    // garden lives on this function's stack, so the global must not keep pointing at it.
    mainMenuScreen = nullptr;
}
