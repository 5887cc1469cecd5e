// Shared by the dialog tests: the whole game started headless in a copy of the resource folder,
// a stand-in for the main menu beneath the dialogs, input helpers, and the profile files read
// back from disk.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/TKVTFile.h"
#include "framework/TMouse.h"
#include "screen/TProfileManager.h"
#include "frontend/TDeleteProfile.h"
#include "frontend/TEnterText.h"
#include "game/GameEnv.h"
#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/Input.h"

namespace dialogtest {

// What the dialogs see of the main menu: counts of its drawing and of the updates they give it.
class MenuStandIn : public TEkran {
public:
    int draws = 0, anims = 0, fromOther = 0;
    void draw() override { ++draws; }
    void _updateAnims() override { ++anims; }
    void _updateFromOtherScreen() override { ++fromOther; }
};

inline void clickAt(float x, float y) {
    plat::headless::mouseMoveVirtual(gametest::winX(x), gametest::winY(y));
    plat::headless::mousePress(1);
    plat::headless::mouseRelease(1);
}
// Clicks the centre of a widget; false when the layout has no such widget.
inline bool clickItem(const std::shared_ptr<TGui>& gui, const char32_t* id) {
    auto w = gui ? gui->getItem(id) : nullptr;
    if (!w) return false;
    clickAt(w->dim.x, w->dim.y);
    return true;
}
inline void tap(int vk) {
    plat::headless::keyPress(vk);
    plat::headless::keyRelease(vk);
}
// True when the last frame drew a text holding this fragment.
inline bool shows(const std::u32string& fragment) {
    for (const auto& c : plat::headless::lastFrame())
        if (c.kind == plat::headless::DrawCmd::Text && c.text.find(fragment) != UString::npos) return true;
    return false;
}
inline bool visible(const std::shared_ptr<TGui>& gui, const char32_t* id) {
    auto w = gui ? gui->getItem(id) : nullptr;
    return w && w->_v && w->_a;
}

// The name dialog and the delete confirmation are open and faded in.
inline bool nameDialogOpen() { return enterText->_exit == 0 && enterText->alpha == 1.f; }
inline bool deleteDialogOpen() { return deleteProfile->alpha == 1.f && deleteProfile->dAlpha == 1.f; }

// profiles.dat as stored: the active id and the (name, id) entries.
struct StoredList {
    std::string active;
    std::vector<std::pair<std::string, std::string>> entries;
};
inline StoredList storedList() {
    TKVTFile f = loadKVTFile(TProfileManager::mainFile);
    StoredList s;
    s.active = plat::toUtf8(f.getString(U"Profiles::ActProfile"));
    const int n = f.getInt(U"Profiles::i");
    for (int k = 1; k <= n; ++k) {
        const UString key = U"Profiles::Profile" + plat::intToText(k);
        s.entries.emplace_back(plat::toUtf8(f.getString(key, 0)), plat::toUtf8(f.getString(key, 1)));
    }
    return s;
}
inline std::string folderOf(const char* id) { return plat::toUtf8(TProfileManager::path) + id; }
// A number of the profile.dat in the folder of this id ("<missing>" reads -1).
inline int storedNumber(const char* id, const char32_t* key) {
    const UString path = plat::fromUtf8(folderOf(id) + "/profile.dat");
    if (plat::fileType(path) != plat::FILETYPE_FILE) return -1;
    return loadKVTFile(path).getInt(key);
}

class DialogTest : public ::testing::Test {
protected:
    MenuStandIn menu;
    gametest::Script script;

    void SetUp() override {
        gametest::freshUserFolder();
        mainMenuScreen = &menu;
        // As after an earlier visit: closed.
        enterText->_exit = 1;
        deleteProfile->alpha = deleteProfile->dAlpha = 0;
        plat::flushKeys();
        plat::flushMouse();
        plat::headless::clearRecords();
    }
    void TearDown() override {
        gametest::Script::uninstall();
        mainMenuScreen = nullptr;
    }
    template <class F>
    auto run(F&& loop) {
        script.install();
        auto r = loop();
        gametest::Script::uninstall();
        EXPECT_TRUE(script.finished()) << "script stopped at: " << script.pending();
        return r;
    }
};

}  // namespace dialogtest
