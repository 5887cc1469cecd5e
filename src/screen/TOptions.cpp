// The settings file, the graphics window for the chosen screen mode, and the options dialog.
#include "screen/TOptions.h"

#include <algorithm>

#include "framework/Folders.h"
#include "framework/Letterbox.h"
#include "screen/TGlobalSnd.h"
#include "framework/TKVTFile.h"
#include "platform/Draw.h"
#include "platform/Files.h"
#include "platform/System.h"

std::unique_ptr<TOptions> options;

namespace {

constexpr int kFirstStartFullScreen = 1;
constexpr int kFirstStartVolume = 5;
constexpr int kFirstStartRated = 0;

int clampVol(int v) { return v < 0 ? 0 : (v > 10 ? 10 : v); }

void applyVolumes(const TOptions& o) {
    if (!globalSnd) return;
    globalSnd->setMusicVol(static_cast<float>(o.musicVol) / 10.f);
    globalSnd->setSoundVol(static_cast<float>(o.soundVol) / 10.f);
}

}  // namespace

TOptions::TOptions() = default;
TOptions::~TOptions() = default;

UString TOptions::settingsPath() { return myDocsFolder + U"/Data/settings.dat"; }

void TOptions::saveOptions() {
    if (!userDataWritable()) return;
    TKVTFile f = createKVTFile();
    f.setFloat(U"settings::fullScreen", static_cast<float>(fullScreen));
    f.setFloat(U"settings::musicVolume", static_cast<float>(musicVol));
    f.setFloat(U"settings::soundVolume", static_cast<float>(soundVol));
    f.setFloat(U"settings::rated", static_cast<float>(rated));
    f.save(settingsPath());
}

void TOptions::loadOptions() {
    if (userDataWritable()) {
        const UString path = settingsPath();
        if (plat::fileType(path) == plat::FILETYPE_NONE) saveOptions();
        TKVTFile f = loadKVTFile(path);
        // An entry the file lost (or a file that could not be read at all) takes its
        // first-start value rather than 0 (a window and silence), and the file is kept
        // beside itself at the next save.
        bool lost = false;
        auto read = [&](const char32_t* key, int firstStart) {
            if (TKVTEntry* e = f.findEntry(key)) return plat::truncToInt(kvtValueFloat(e, 0));
            lost = true;
            return firstStart;
        };
        fullScreen = read(U"settings::fullScreen", kFirstStartFullScreen) != 0 ? 1 : 0;
        soundVol = clampVol(read(U"settings::soundVolume", kFirstStartVolume));
        musicVol = clampVol(read(U"settings::musicVolume", kFirstStartVolume));
        rated = read(U"settings::rated", kFirstStartRated);
        if (lost && plat::fileType(path) != plat::FILETYPE_NONE) plat::markDamaged(path);
    }
    applyVolumes(*this);
}

float TOptions::soundVolFloat() { return static_cast<float>(soundVol) / 10.f; }
float TOptions::musicVolFloat() { return static_cast<float>(musicVol) / 10.f; }

void TOptions::checkSoundStuff() {
    musicVol = clampVol(musicVol);
    soundVol = clampVol(soundVol);
    applyVolumes(*this);
}

void windowSizeFitting(int availW, int availH, int& w, int& h) {
    // Whole steps of 4 x 3 pixels keep the proportions exact.
    const int k = std::min({256, availW / 4, availH / 3});
    w = k > 0 ? 4 * k : 640;
    h = k > 0 ? 3 * k : 480;
}

namespace {
// A window that fits the desktop's usable area; the window manager's frame is known only once
// a window shows, so a window that fits without it but not with it is made smaller.
bool openFittingWindow() {
    int uw = 0, uh = 0;
    plat::desktopUsableArea(uw, uh);
    int w = 0, h = 0;
    windowSizeFitting(uw, uh, w, h);
    bool ok = plat::graphics(w, h, 0, 60);
    if (ok) {
        int top = 0, left = 0, bottom = 0, right = 0;
        plat::windowFrame(top, left, bottom, right);
        int fw = 0, fh = 0;
        windowSizeFitting(uw - left - right, uh - top - bottom, fw, fh);
        if (fw < w) ok = plat::graphics(fw, fh, 0, 60);
    }
    SetAspectResolution(3, 800, 600);
    return ok;
}
}  // namespace

void TOptions::openScreen() {
    const int w = _desktopWidth();
    const int h = _desktopHeight();
    if (fullScreen != 0) {
        bool ok = false;
        for (int attempt = 0; attempt < 2 && !ok; ++attempt) {
            plat::graphics(w, h, 0, 60);
            ok = plat::graphics(w, h, 32, 60);
        }
        if (ok) {
            SetAspectResolution(3, 800, 600);
            return;
        }
        // Full screen is not available: play in a window rather than in no window at all.
        fullScreen = 0;
    }
    if (openFittingWindow()) return;
    const bool ok = plat::graphics(640, 480, 0, 60);
    SetAspectResolution(3, 800, 600);
    if (ok) return;
    plat::notify(U"Couldn't open the graphics window - the program will end.");
    plat::endProgram(1);
}

void TOptions::switchScreen() {
    fullScreen = fullScreen ? 0 : 1;
    openScreen();
}
