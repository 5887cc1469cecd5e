// The profile manager screen over the main menu: four name rows of a working copy of the list,
// NEW, RENAME, DELETE, OK, CANCEL and the two scroll buttons. It opens the name dialog, the
// delete confirmation and the pop-up, so it lives here with them; the store stays in the
// framework.
#include <algorithm>

#include "framework/Folders.h"
#include "framework/Letterbox.h"
#include "framework/TKVTFile.h"
#include "framework/TMouse.h"
#include "screen/TProfileManager.h"
#include "framework/TSnow.h"
#include "framework/TxtFile.h"
#include "frontend/DialogLoop.h"
#include "frontend/TDeleteProfile.h"
#include "frontend/TEnterText.h"
#include "frontend/TPopUp.h"
#include "gui/TGui.h"
#include "gui/TText.h"
#include "platform/Draw.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/System.h"

namespace {

constexpr int kRows = 4;
constexpr int kRowX = 309, kRowY = 200, kRowW = 270, kRowH = 24, kNameX = 442;
// The outlined font draws its line 10 below the point and its glyphs sit low in the line: lifted
// by this much, a name lies inside the row it is clicked in rather than across the next one.
constexpr int kNameLift = 12;

}  // namespace

void TProfileManager::setup() {
    const UString layout = U"gfx/gui/profileManager/profileManager.gui";
    if (plat::fileType(bDir + layout) != plat::FILETYPE_FILE) plat::notify(U"No file : " + layout);
    Gui = loadGui(bDir + layout);
    ProfileFont = TBMFont::CreateNewBMFont(bDir + U"gfx/fonts/bluehigh.ttf", 22);
    // The store asks for the first player's name through the name dialog over the main menu.
    askFirstName = [](const UString& prompt) {
        return enterText ? enterText->mainloop(mainMenuScreen, prompt, U"", 1) : UString(U"//");
    };
    tellNameTaken = [] { popUp(Teksty::txtNameTaken, mainMenuScreen); };
}

UString TProfileManager::mainLoop() {
    prepare();
    for (;;) {
        runFrame(*this);
        _controlGUI();
        _controlKEYBOARD();
        if (alpha == 0 && dAlpha == 0) {
            toExit = 1;
            break;
        }
    }
    // NEW makes its player active at once, so even Escape may leave another player active.
    if (refreshProfileButton) refreshProfileButton();
    return U"";
}

void TProfileManager::prepare() {
    _prepareProfiles();
    _prepareSelf();
}

void TProfileManager::_prepareProfiles() {
    _profilesList.clear();
    for (const auto& p : profiles)
        if (p)
            if (TProfileDataRef c = copyProfileData(*p)) _profilesList.push_back(std::move(c));
    // An entry of an earlier visit is no entry of this one.
    _profile = nullptr;
    getAktProfile();
}

void TProfileManager::_prepareSelf() {
    toExit = 0;
    startN = 0;
    alpha = 0;
    dAlpha = 1;
    clicked = _profile;
    over = nullptr;
    save();
}

void TProfileManager::getAktProfile() {
    if (!profile) return;
    const UString id = kvtUpper(profile->getMyID());
    for (const auto& p : _profilesList)
        if (p && kvtUpper(p->getMyID()) == id) _profile = p;
}

void TProfileManager::findAktProfile() { _profile = _profilesList.empty() ? nullptr : _profilesList.front(); }

void TProfileManager::update() {
    _updateSystem();
    _updateBack();
    _updateProfiles();
    _updateGui();
    _updateAlpha();
}

void TProfileManager::_updateBack() {
    if (mainMenuScreen) mainMenuScreen->_updateFromOtherScreen();
    _updateSnow();
}

void TProfileManager::_updateProfiles() {
    over = nullptr;
    const int n = static_cast<int>(_profilesList.size());
    for (int r = 0; r < kRows && startN + r < n; ++r)
        if (mouse && mouse->inRect(kRowX, static_cast<float>(kRowY + kRowH * r), kRowW, kRowH))
            over = _profilesList[static_cast<std::size_t>(startN + r)];
    if (over && mouse && mouse->leftPressed) clicked = over;
    if (!Gui) return;
    const int shown = clicked ? 1 : 0;
    if (auto w = Gui->getItem(U"RENAME")) w->setState(shown, shown);
    if (auto w = Gui->getItem(U"DELETE")) {
        const int del = (shown && n != 1) ? 1 : 0;
        w->setState(del, del);
    }
}

void TProfileManager::draw() {
    _drawBack();
    _drawGui();
    _drawProfiles();
    _drawMouse();
}

void TProfileManager::_drawBack() { drawBeneath(mainMenuScreen, alpha); }

namespace {

void drawName(TBMFont* font, const UString& name, int row, int r, int g, int b, float alpha) {
    if (!font) return;
    plat::setColor(r, g, b);
    plat::setAlpha(alpha);
    font->align = 1;
    font->MyDrawText(name, kNameX, kRowY + kRowH * row - kNameLift);
}

}  // namespace

void TProfileManager::_drawProfile_PICKED_AND_CLICKED(const TProfileData& p, int row) {
    drawName(ProfileFont.get(), p.name, row, 255, 0, 0, alpha);
}
void TProfileManager::_drawProfile_PICKED(const TProfileData& p, int row) {
    drawName(ProfileFont.get(), p.name, row, 50, 50, 250, alpha);
}
void TProfileManager::_drawProfile_OVER_AND_CLICKED(const TProfileData& p, int row) {
    drawName(ProfileFont.get(), p.name, row, 255, 255, 0, alpha);
}
void TProfileManager::_drawProfile_OVER(const TProfileData& p, int row) {
    drawName(ProfileFont.get(), p.name, row, 255, 255, 255, alpha);
}
void TProfileManager::_drawProfile_CLICKED(const TProfileData& p, int row) {
    drawName(ProfileFont.get(), p.name, row, 0, 255, 0, alpha);
}
void TProfileManager::_drawProfile(const TProfileData& p, int row) {
    drawName(ProfileFont.get(), p.name, row, 200, 200, 200, alpha);
}

void TProfileManager::_drawProfiles() {
    plat::setScale(1, 1);
    plat::setAlpha(alpha);
    const int n = static_cast<int>(_profilesList.size());
    for (int r = 0; r < kRows && startN + r < n; ++r) {
        const TProfileDataRef& p = _profilesList[static_cast<std::size_t>(startN + r)];
        if (!p) continue;
        const bool picked = p == _profile, sel = p == clicked, hover = p == over;
        if (picked && sel)
            _drawProfile_PICKED_AND_CLICKED(*p, r);
        else if (picked)
            _drawProfile_PICKED(*p, r);
        else if (hover && sel)
            _drawProfile_OVER_AND_CLICKED(*p, r);
        else if (hover)
            _drawProfile_OVER(*p, r);
        else if (sel)
            _drawProfile_CLICKED(*p, r);
        else
            _drawProfile(*p, r);
    }
}

void TProfileManager::_controlGUI() {
    if (!Gui) return;
    if (Gui->clickedItem(U"NEW")) goNEW();
    if (Gui->clickedItem(U"RENAME")) goRENAME();
    if (Gui->clickedItem(U"DELETE")) goDELETE();
    if (Gui->clickedItem(U"OK")) goOK();
    if (Gui->clickedItem(U"CANCEL")) goCANCEL();
    if (Gui->clickedItem(U"UP")) UP();
    if (Gui->clickedItem(U"DOWN")) DOWN();
}

void TProfileManager::_controlKEYBOARD() {
    if (plat::keyHit(plat::VK::Escape) > 0) dAlpha = 0;
}

void TProfileManager::UP() {
    if (static_cast<int>(_profilesList.size()) >= startN + 5) ++startN;
}

void TProfileManager::DOWN() { startN = std::max(0, startN - 1); }

void TProfileManager::goNEW() {
    if (!enterText) return;
    UString name;
    for (;;) {
        name = enterText->mainloop(mainMenuScreen, Teksty::txtEnterNewProfileName, name, 0);
        if (name == U"//") return;
        // A name whose id is listed would share that player's folder; the store keeps the
        // entries of this visit too (CANCEL hands them back), so both lists count.
        if (!idTaken(_profilesList, name) && !idTaken(profiles, name)) break;
        popUp(Teksty::txtNameTaken, this);
    }
    TProfileDataRef d = createProfileData(name, getProfileIdByName(name));
    if (!d) return;
    // Saved before another profile is read: reading one sets the tutorial's flags to its own.
    if (profile) profile->save();
    // A player whose progress the folder still holds comes back with it.
    TProfileRef p = takeBackProfile(*d);
    if (!p) {
        p = std::make_shared<TProfile>();
        p->name = name;
        p->url = d->url;
    }
    _profilesList.push_back(d);
    // In the store at once: whatever closes the dialog next, the active player is listed.
    profiles.push_back(copyProfileData(*d));
    p->save();
    profile = p;
    clicked = d;
    getAktProfile();
}

void TProfileManager::goRENAME() {
    if (!enterText || !clicked) return;
    UString name = clicked->name;
    for (;;) {
        name = enterText->mainloop(this, Teksty::txtRenameProfile, name, 1);
        if (name == U"//") return;
        // The folder of the new name must be free: a deleted player's progress kept there
        // would be replaced by this player's when the folder moves.
        const bool taken = idTaken(_profilesList, name, clicked.get());
        if (!taken && !folderKept(_profilesList, name)) break;
        popUp(taken ? Teksty::txtNameTaken : Teksty::txtNameKept, this);
    }
    clicked->name = name;
}

void TProfileManager::goDELETE() {
    if (!deleteProfile || !clicked) return;
    if (deleteProfile->mainLoop() != 1) return;
    const bool wasActive = clicked == _profile;
    _profilesList.erase(std::remove(_profilesList.begin(), _profilesList.end(), clicked),
                        _profilesList.end());
    if (wasActive) findAktProfile();
    clicked = _profile;
    startN = std::min(startN, std::max(0, static_cast<int>(_profilesList.size()) - kRows));
}

void TProfileManager::goOK() {
    const std::vector<TProfileDataRef> before = profiles;
    // Renamed players take their folders along, so their progress stays theirs.
    for (const auto& [from, to] : moveRenamedFolders(_profilesList, before))
        if (profile && plat::extractDir(profile->url) == from) {
            profile->url = to + U"/profile.dat";
            for (const auto& e : _profilesList)
                if (e && e->url == profile->url) profile->name = e->name;
        }
    profiles = _profilesList;
    if (clicked) _profile = clicked;
    if (clicked && (!profile || folderIdOf(*clicked) != folderIdOf(*profile)))
        profile = loadProfile(*clicked);
    save();
    dAlpha = 0;
    if (refreshProfileButton) refreshProfileButton();
}

void TProfileManager::goCANCEL() {
    dAlpha = 0;
    if (clicked) {
        _profile = clicked;
        // The renames of this visit are dropped: the entry's folder says who it is.
        if (!profile || folderIdOf(*clicked) != folderIdOf(*profile)) profile = loadProfile(*clicked);
    }
    if (refreshProfileButton) refreshProfileButton();
    save();
}
