// The more-games launcher: a strip of icons of other games paged by two arrows, a banner and a
// PLAY button, read from the package folder in the user data folder; shown once at start-up.
#pragma once

#include <memory>
#include <vector>

#include "platform/Picture.h"
#include "platform/UString.h"

class TLauncher;

class TLauncherButton {
public:
    float x = 0, y = 0;
    float per = 0, dPer = 0;  // highlight opacity and its target
    int over = 0;
    int lock = 0;  // pressed and still held
    int clicked = 0;
    plat::PictureRef gfx;
    int id = 0;

    virtual ~TLauncherButton() = default;
    virtual void Create(int id, const UString& path, float x, float y);
    virtual void Update();
    virtual void Draw();
    virtual int IsClicked();
};

// What an icon and the banner share: a picture that lights up under the mouse and opens its web
// address when pressed.
class TLauncherLink {
public:
    float x = 0, y = 0;
    float per = 0, dPer = 0;
    int over = 0;
    int lock = 0;
    plat::PictureRef gfx;
    UString url;
    UString appId;

    virtual ~TLauncherLink() = default;
    virtual void Update() = 0;
    virtual void Draw();

protected:
    // Highlight toward its target; a press over the picture opens the address once.
    void updateLink(bool isOver);
};

class TLauncherIcon : public TLauncherLink {
public:
    int nr = 0;  // position in the strip from 0
    void Update() override;
};

class TLauncherBaner : public TLauncherLink {
public:
    void Update() override;
};

class TLauncher {
public:
    int version = -1;  // -1 before reading, the package's VERSION after, 0 after a format error
    UString appId;
    UString packageUrl;           // asked for newer packages; "" asks nothing
    UString preferencesLocation;  // the user data folder
    std::vector<std::shared_ptr<TLauncherIcon>> icons;
    std::shared_ptr<TLauncherBaner> baner;
    int loading = 0;
    int corrupted = 0;
    int iconsInRow = 5;
    int iconsSize = 100;
    int iconsX = 512;
    int iconsY = 90;
    int iconsSpace = 50;
    float tx = 0, dTx = 0;  // scroll offset of the strip and its target
    float fade = 0, dFade = 0;
    TLauncherButton bLeft, bRight, bPlay, bBack;
    plat::PictureRef background, moreGames;
    int inGame = 0;

    TLauncher(const UString& appId, const UString& packageUrl, const UString& preferencesLocation);
    virtual ~TLauncher() = default;

    virtual void Request();
    virtual void CheckPackage();
    virtual void Prepare();
    virtual void Setup();
    virtual void Draw();
    virtual void Update();
    virtual void SlideLeft();
    virtual void SlideRight();
    virtual void UpdateIconPosition(TLauncherIcon& icon);
    virtual int XInViewPort(float x);

    // Runs the screen until PLAY has faded it out; always "MAIN-MENU".
    UString ShowLauncher(int inGame);
    // The package folder read by Setup (ending in "/"): the one in the user data folder, or the
    // shipped one in local test mode, without a user data folder or while nothing is copied yet.
    UString packageFolder() const;
};

extern std::unique_ptr<TLauncher> launcher;
// The file type (0 none, 1 file, 2 folder) of the resource folder's "data/launcher.txt": only with
// it is the launcher shown at start and asked for newer packages.
extern int isLauncherAvailable;

// Creates `launcher` for the game appId, asking packageUrl for newer packages, with its package
// in the user data folder preferencesLocation, and reads the package. The package is copied
// there only for a launcher that is shown and only once the players' own files are written: a
// nearly full home keeps its room for the first save; until then the shipped one is read.
void InitLauncher(const UString& appId, const UString& packageUrl, const UString& preferencesLocation);
// The same in the user data folder myDocsFolder.
void InitLauncherAtStart(const UString& appId, const UString& packageUrl);
// With isLauncherAvailable set: the launcher screen, then the request for a newer package.
void LauncherAppInitiation();
// The request for a newer package.
void RequestLauncherPackage();

// The package address: the first line of the resource folder's "data/launcher.txt" (the file
// whose presence turns the launcher on), blanks trimmed; "" when the file or the line is missing.
UString launcherPackageAddress();

// The launcher's own update of a value toward its target (speed x delta when d is negative).
float UpdatePer(float value, float target, float speed, float d);
