// The more-games launcher screen and its package folder.
#include "frontend/TLauncher.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "framework/Folders.h"
#include "framework/Letterbox.h"
#include "framework/TDeltaTime.h"
#include "screen/TEkran.h"
#include "screen/TOptions.h"
#include "screen/TProfileManager.h"
#include "frontend/FileDownloader.h"
#include "frontend/LauncherPackage.h"
#include "platform/Draw.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/System.h"

// Built by InitLauncher. Icons reach the strip's clip range and slide state through this pointer,
// so they stay unclickable while it is null.
std::unique_ptr<TLauncher> launcher;
// Zero by default. It must be set before InitLauncher for the package to be copied, and before
// LauncherAppInitiation for the screen to appear.
int isLauncherAvailable = 0;

namespace {

// The left button as the launcher's widgets see it this frame: held, or pressed and already
// released again (a quick click whose press and release arrive in one poll still counts).
bool g_leftDown = false;

// The picture's rectangle around its handle, edges included.
bool mouseOverPicture(const plat::PictureRef& p, float x, float y, bool topHandle) {
    if (!p) return false;
    const float mx = AspectMouseX(), my = AspectMouseY();
    const int hw = plat::imageWidth(p) / 2;
    const int h = plat::imageHeight(p);
    // The halves are whole numbers, so an odd width loses a pixel: 101 wide gives x - 50 to x +
    // 50.
    if (mx < x - hw || mx > x + hw) return false;
    if (topHandle) return my >= y && my <= y + h;
    return my >= y - h / 2 && my <= y + h / 2;
}

// Draws the picture normally, then adds it over itself at strength per to brighten it. Blend and
// alpha are put back at the end because the next picture's first pass sets neither.
void drawLit(const plat::PictureRef& gfx, float x, float y, float per) {
    if (!gfx) return;
    plat::drawImage(gfx, x, y);
    if (per > 0) {
        plat::setBlend(plat::Blend::Light);
        plat::setAlpha(per);
        plat::drawImage(gfx, x, y);
    }
    plat::setBlend(plat::Blend::Alpha);
    plat::setAlpha(1.f);
}

}  // namespace

// Moves value towards target by at most speed times d; a negative d means the current frame's
// delta. value is a copy, so the caller has to store the result. Callers compare tx with dTx and
// fade with 1 exactly, so the movement has to land on the target itself.
float UpdatePer(float value, float target, float speed, float d) {
    approach(value, target, speed * (d < 0 ? delta : d));
    return value;
}

// --- buttons, icons, banner -----------------------------------------------------------------

void TLauncherButton::Create(int id_, const UString& path, float x_, float y_) {
    id = id_;
    gfx = plat::loadPicture(path);
    // The handle goes to the centre because Update tests the mouse against a rectangle centred on
    // x, y.
    if (gfx) plat::midHandle(gfx);
    x = x_;
    y = y_;
}

void TLauncherButton::Update() {
    over = mouseOverPicture(gfx, x, y, false) ? 1 : 0;
    dPer = over ? 0.3f : 0.f;
    per = UpdatePer(per, dPer, 0.05f, -1.f);
    // lock makes one hold of the mouse button count once: it is set with the click and drops only
    // after release. clicked stays set until IsClicked collects it.
    if (g_leftDown) {
        if (over && !lock) {
            clicked = 1;
            lock = 1;
        }
    } else {
        lock = 0;
    }
}

void TLauncherButton::Draw() { drawLit(gfx, x, y, per); }

// Reading the click also clears it, so ask once per frame and keep the answer if it is needed
// twice.
int TLauncherButton::IsClicked() {
    const int c = clicked;
    clicked = 0;
    return c;
}

// Same glow and lock as a button, but the address opens right here on the press and no click is
// left to collect. Without lock it would open again on every frame of the hold.
void TLauncherLink::updateLink(bool isOver) {
    over = isOver ? 1 : 0;
    dPer = over ? 0.3f : 0.f;
    per = UpdatePer(per, dPer, 0.05f, -1.f);
    if (g_leftDown) {
        if (over && !lock) {
            MyOpenURL2(url);
            lock = 1;
        }
    } else {
        lock = 0;
    }
}

void TLauncherLink::Draw() { drawLit(gfx, x, y, per); }

void TLauncherIcon::Update() {
    // Only inside the strip's clip area, and not while it slides.
    const bool can = launcher && launcher->XInViewPort(AspectMouseX()) && launcher->tx == launcher->dTx;
    updateLink(can && mouseOverPicture(gfx, x, y, true));
}

void TLauncherBaner::Update() { updateLink(mouseOverPicture(gfx, x, y, false)); }

// --- the launcher ---------------------------------------------------------------------------

TLauncher::TLauncher(const UString& appId_, const UString& packageUrl_, const UString& preferencesLocation_)
    : appId(appId_), packageUrl(packageUrl_), preferencesLocation(preferencesLocation_) {}

// The shipped package is used when localLauncher.txt exists, when there is no user folder, or when
// that folder holds no package yet.
UString TLauncher::packageFolder() const {
    const UString shipped = bDir + U"gfx/launcher/package/";
    if (plat::fileType(bDir + U"localLauncher.txt") != 0 || preferencesLocation.empty()) return shipped;
    const UString own = preferencesLocation + U"/launcher/package/";
    return plat::fileType(own) == plat::FILETYPE_NONE ? shipped : own;
}

void TLauncher::CheckPackage() {
    // Without a user data folder nothing is written anywhere.
    if (preferencesLocation.empty()) return;
    const UString dst = preferencesLocation + U"/launcher/package";
    // Whatever already stands at this path is kept, so the shipped copy is laid down only once.
    if (plat::fileType(dst) != 0) return;
    plat::createDir(preferencesLocation + U"/launcher");
    plat::createDir(dst);
    plat::copyTreeMerge(bDir + U"gfx/launcher/package", dst);
}

void TLauncher::Prepare() {
    // Starts fully black and heads for clear. dFade must be 0 here, since ShowLauncher's loop ends
    // when fade and dFade are both 1.
    tx = dTx = 0;
    fade = 1;
    dFade = 0;
}

void TLauncher::Setup() {
    if (plat::fileType(bDir + U"localLauncher.txt") != 0) plat::print(U"Local launcher");
    const UString P = packageFolder();
    // Stays -1 until the package is read; a failed read makes it 0.
    version = -1;
    iconsInRow = 5;
    iconsSize = 100;
    iconsX = 512;
    iconsY = 90;
    iconsSpace = 50;
    icons.clear();
    baner.reset();
    corrupted = 0;

    bLeft.Create(1, bDir + U"gfx/launcher/left.png", 0, 140);
    // Placed after loading because the picture's width is needed: its right edge lands on 132,
    // left of the strip's start at 162. A 60 wide picture gets x 102.
    bLeft.x = static_cast<float>(132 - plat::imageWidth(bLeft.gfx) / 2);
    bRight.Create(1, bDir + U"gfx/launcher/right.png", 0, 140);
    bRight.x = static_cast<float>(512 + 375 + 5 + plat::imageWidth(bRight.gfx) / 2);
    bPlay.Create(1, bDir + U"gfx/launcher/play.png", 512, 500);
    bBack.Create(1, bDir + U"gfx/launcher/back.png", 512, 500);
    background = plat::loadPicture(bDir + U"gfx/launcher/background.jpg", plat::ImgFlag::Filtered);
    moreGames = plat::loadPicture(bDir + U"gfx/launcher/moreGames.png");

    // Request does nothing while this is set.
    loading = 1;
    LauncherPackageData data;
    // Pictures by name, each decoded once however many blocks name it.
    std::map<UString, plat::PictureRef> pics;
    const auto bytes = plat::loadBytes(P + U"launcher.dat");
    if (!bytes || bytes->size() > kLauncherMaxFileBytes) {
        data.error = U"loader error1";
    } else {
        data = readLauncherDat(*bytes, appId, [&](const UString& gfx, LauncherPictureKind) {
            // Names from the package stay inside the package folder; huge pictures are refused
            // before decoding.
            if (!launcherPictureUsable(P, gfx)) return false;
            auto p = plat::loadPicture(P + gfx);
            if (!p) return false;
            pics[gfx] = p;
            return true;
        });
    }
    if (!data.error.empty()) {
        plat::print(data.error);
        version = 0;
        // ShowLauncher skips the screen when this is set.
        corrupted = 1;
    } else {
        version = data.version;
        for (const auto& e : data.icons) {
            auto icon = std::make_shared<TLauncherIcon>();
            // Taken before the push, so numbering starts at 0 as UpdateIconPosition expects.
            icon->nr = static_cast<int>(icons.size());
            icon->appId = e.appId;
            icon->url = e.url;
            icon->gfx = pics[e.gfx];
            icons.push_back(icon);
        }
        // One picture may serve several icons; they share its handle at the top middle.
        for (auto& i : icons)
            if (i->gfx) plat::setHandle(i->gfx, static_cast<float>(plat::imageWidth(i->gfx) / 2), 0);
        if (data.baner) {
            baner = std::make_shared<TLauncherBaner>();
            baner->appId = data.baner->appId;
            baner->url = data.baner->url;
            baner->gfx = pics[data.baner->gfx];
            // A picture an icon shows too gets a copy of its pixels for the banner's own handle.
            const bool iconToo = std::any_of(icons.begin(), icons.end(),
                                             [&](const auto& i) { return i->gfx && i->gfx == baner->gfx; });
            if (iconToo) baner->gfx = plat::pictureFromPixmap(plat::cellPixmap(baner->gfx, 0));
            if (baner->gfx) plat::midHandle(baner->gfx);
            baner->x = 512;
            baner->y = 670;
        }
        const int n = static_cast<int>(icons.size());
        // Shifts a short row so that it is centred on 512. With 3 icons: 512 + 100 + 50 = 662,
        // which puts the icons at x 362, 512 and 662.
        if (n >= 1 && n <= 4) iconsX = 512 + ((5 - n) * 100) / 2 + ((5 - n) * 50) / 2;
    }
    loading = 0;
}

void TLauncher::UpdateIconPosition(TLauncherIcon& icon) {
    // Each icon takes 150: 100 for itself and 50 for the gap. With iconsX 512 and tx 0, icon 0 is
    // centred on 212 and covers 162 to 262, starting at the strip's left edge. A growing tx moves
    // the row left.
    icon.x = 100 / 2 + iconsX + 150 * icon.nr - 350 - tx;
    icon.y = static_cast<float>(iconsY);
}

int TLauncher::XInViewPort(float x) { return x >= iconsX - 350 && x <= iconsX - 350 + 700 ? 1 : 0; }

void TLauncher::SlideLeft() {
    // A click during a slide is ignored, and five icons or fewer have nowhere to slide.
    if (tx != dTx || icons.size() <= 5) return;
    dTx = std::max(0.f, dTx - 750);
}

void TLauncher::SlideRight() {
    if (tx != dTx || icons.size() <= 5) return;
    // One page is five icons, 750. The limit stops the last icon at the strip's right end: with 7
    // icons, 7 * 150 - 750 = 300, so the second page shows the last five.
    dTx = std::min(dTx + 750, static_cast<float>(icons.size()) * 150 - 750);
}

void TLauncher::Update() {
    // Sampled once, before any widget updates, so that all of them judge the same press.
    g_leftDown = plat::mouseHit(1) > 0 || plat::mouseDown(1);
    fade = UpdatePer(fade, dFade, 0.05f, -1.f);
    if (baner) baner->Update();
    for (auto& i : icons) {
        // Placed before the mouse test, which uses x and y. tx moves only after this loop, so on
        // the frame a slide arrives the icons still count as sliding and become clickable on the
        // next, at their final place.
        UpdateIconPosition(*i);
        i->Update();
    }
    tx = UpdatePer(tx, dTx, 50.f, -1.f);
    if (icons.size() > 5) {
        bLeft.Update();
        bRight.Update();
    }
    if (inGame)
        bBack.Update();
    else
        bPlay.Update();
    if (bLeft.IsClicked()) SlideLeft();
    if (bRight.IsClicked()) SlideRight();
    // Leaving only starts the fade to black; the loop in ShowLauncher ends once it is complete.
    if (inGame ? bBack.IsClicked() : bPlay.IsClicked()) dFade = 1;
}

void TLauncher::Draw() {
    plat::setBlend(plat::Blend::Alpha);
    if (background) plat::drawImage(background, 0, 0);
    const int n = static_cast<int>(icons.size());
    if (n > 0 && moreGames) {
        // Lines the title up with the first icon's left edge: 3 icons give 512 - 400 / 2 = 312.
        // Full rows use 160.
        const int x = n <= 4 ? 512 - (n * 100 + (n - 1) * 50) / 2 : 160;
        plat::drawImage(moreGames, static_cast<float>(x), 40);
    }
    if (baner) baner->Draw();
    // Clips the icons to the strip so that sliding ones don't run under the arrows. The full
    // viewport must return before the arrows and the fade are drawn.
    SetAspectViewport(static_cast<float>(iconsX - 350), 0, 700, 768);
    for (auto& i : icons) i->Draw();
    plat::setViewport(0, 0, static_cast<int>(std::ceil(plat::virtualWidth())),
                      static_cast<int>(std::ceil(plat::virtualHeight())));
    if (n > 5) {
        bLeft.Draw();
        bRight.Draw();
    }
    if (inGame)
        bBack.Draw();
    else
        bPlay.Draw();
    // The fade goes last so that it covers everything. White and full alpha are restored because
    // the pictures of the next frame are drawn with the current colour and alpha.
    plat::setColor(0, 0, 0);
    plat::setAlpha(fade);
    plat::drawRect(0, 0, 1024, 768);
    plat::setColor(255, 255, 255);
    plat::setAlpha(1.f);
}

void TLauncher::Request() {
    if (loading || preferencesLocation.empty()) return;
    FileDownloader::sharedDownloader().appId = appId;
    // The version read by Setup goes along with the request, so Setup has to run first.
    RequestForPackage(packageUrl, version, preferencesLocation + U"/launcher/package");
}

UString TLauncher::ShowLauncher(int inGame_) {
    inGame = inGame_;
    Prepare();
    plat::flushMouse();
    // Leaves before the pointer or the resolution is touched, so there is nothing to undo. The
    // result is the same as after a normal visit.
    if (plat::fileType(bDir + U"noLauncher.txt") != 0 || corrupted) return U"MAIN-MENU";
    plat::showPointer();
    SetAspectResolution(2, 1024, 768);
    deltaUpdate();
    do {
        if (plat::keyDown(plat::VK::LSys) && plat::keyHit('F') && options) {
            options->switchScreen();
            // Set again after the switch, so the launcher keeps its 1024 x 768 layout.
            SetAspectResolution(2, 1024, 768);
        }
        runFrameWith([this] {
            deltaUpdate();
            // Nothing has been loaded yet: the program ends at once, without saving.
            if (plat::appTerminate()) plat::endProgram(0);
            Draw();
            Update();
        });
    } while (!(fade == 1 && dFade == 1));
    // Returns to the 800 x 600 layout, and the flush below drops clicks made here before the next
    // screen can see them.
    SetAspectResolution(3, 800, 600);
    plat::flushMouse();
    return U"MAIN-MENU";
}

void InitLauncher(const UString& appId, const UString& packageUrl, const UString& preferencesLocation) {
    launcher = std::make_unique<TLauncher>(appId, packageUrl, preferencesLocation);
    const bool shown = isLauncherAvailable != 0 && plat::fileType(bDir + U"noLauncher.txt") == 0;
    // Must come before Setup, which picks its folder by whether the user's copy exists. The copy
    // is made only if the launcher can be shown and the profile manager's main file is present.
    if (shown && plat::fileType(TProfileManager::mainFile) == plat::FILETYPE_FILE) launcher->CheckPackage();
    launcher->Setup();
}

void InitLauncherAtStart(const UString& appId, const UString& packageUrl) {
    InitLauncher(appId, packageUrl, myDocsFolder);
}

void LauncherAppInitiation() {
    if (isLauncherAvailable == 0 || !launcher) return;
    // Blocks until the player leaves the launcher; the package request follows after that.
    launcher->ShowLauncher(0);
    launcher->Request();
}

void RequestLauncherPackage() {
    if (launcher) launcher->Request();
}

UString launcherPackageAddress() {
    plat::LineReader r;
    if (!r.open(bDir + U"data/launcher.txt")) return U"";
    // Only the first line counts, with surrounding blanks removed. A file that can't be opened
    // gives an empty address.
    return plat::trim(r.readLine());
}
