// The tutorial: scripted hints read from "data/tutorial.dat" that wait for their conditions on the
// game screen or the tree screen, then show a panel with text lines, an OK button and pulsing
// arrows until their killer event ends them. One hint at a time is active for both screens.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/TDim.h"
#include "platform/Picture.h"
#include "platform/UString.h"

class TBMFont;
class TButton;
class TEkran;
class TKVTFile;
class TTileData;

// A condition: all of a hint's conditions must hold before it shows.
class TWarunek {
public:
    UString name;   // upper-cased
    UString param;  // upper-cased
};

// An action run when the hint becomes active.
class TAkcja {
public:
    UString name;  // upper-cased
    UString p1, p2, p3, p4, p5;
};

// A pulsing arrow: it slides from 30 pixels out toward its point and back.
class TArrow {
public:
    float x = 0.f, y = 0.f;  // the point
    int r = 0;               // rotation in degrees
    float a = 0.f, da = 0.f;
    float per = 0.f, dPer = 0.f;
    std::shared_ptr<TTileData> tile;  // the tile kind it points at, or none

    static plat::PictureRef img;

    virtual ~TArrow() = default;
    // An arrow at a tile kind fades out once no cell of the board holds that kind.
    virtual void countPosition();
    virtual void reset();
    virtual void draw();
    virtual void update();
};

class TTutorialHint : public std::enable_shared_from_this<TTutorialHint> {
public:
    int id = 0;
    UString killer;  // upper-cased
    std::vector<TWarunek> warunki;
    std::vector<UString> teksty;
    std::vector<std::shared_ptr<TArrow>> strzalki;
    std::vector<TAkcja> akcje;
    plat::PictureRef gfx;  // loaded, not drawn
    TDim dim;              // x, y: top-left corner of the panel
    float a = 0.f, da = 0.f;
    int startY = 0;
    int wykonany = 0;      // done
    int goKill = 0;
    int activateTime = 0;  // before this clock time panel, button and arrows stand still
    int okClicked = 0;     // the OK button reported a click in this frame's update

    static plat::PictureRef panel;
    static std::shared_ptr<TTutorialHint> aktTut;  // the active hint, or none
    static std::shared_ptr<TBMFont> font;
    static std::shared_ptr<TButton> button;  // the OK button

    virtual ~TTutorialHint() = default;
    virtual void createStrzalkaNaBonus(int tileId);
    virtual void execute();
    virtual void countPositions();
    virtual void reset();
    virtual void kill();
    virtual void _updateKiller();
    virtual void _updateAlpha();
    virtual void _updateArrows();
    virtual void _updateButton();
    virtual void update();
    // Makes the hint active when it is not done and all its conditions hold on the screen.
    virtual void check(TEkran& screen);
    virtual void draw();
    virtual void drawMyText(const UString& text, int x, int y);
    virtual void drawMe() {}
    static std::shared_ptr<TTutorialHint> getHintById(int hintId);

    // True when the condition holds on the screen (an unknown name holds).
    bool conditionHolds(const TWarunek& w, TEkran& screen) const;
    // A hint that only the player's own move on the tree ends (picking or hanging an ornament)
    // shows no OK button: its panel stays up, telling what to do, until that move.
    bool endsOnTreeMove() const;
    // True when the killer is one the tutorial can recognise.
    static bool knownKiller(const UString& k);
};

// The hints in file order.
extern std::vector<std::shared_ptr<TTutorialHint>> listaHintow;

// What the tutorial needs of the tree screen. The tree installs these at start-up
// (installTreeTutorialHooks); without them no tree condition holds and the tree's actions do
// nothing.
struct TTutorialTreeLinks {
    std::function<TEkran*()> screen;  // the tree screen, or none
    std::function<bool(TEkran& screen)> isTreeScreen;
    std::function<bool()> treePut;     // an ornament was put on the tree in this frame
    std::function<bool()> treePicked;  // an ornament was picked up in this frame
    std::function<void(int visible, int active)> setPlayButtonState;  // the tree's "play" button
    std::function<void(int active)> setProductsActive;
    std::function<void(int time)> setStartTime;  // the tree screen's `_startTime`
};
extern TTutorialTreeLinks tutorialTreeLinks;

// Reads the OK button, the font, the panel and arrow pictures and every hint of
// "data/tutorial.dat" (a missing file gives no hints). Replaces the hints read before.
void setupTutorial();
// The hints of a read tutorial file, replacing those read before.
void loadTutorialHints(TKVTFile& f);
// Every hint is shown again (a new quest); the hint up, if any, is dropped.
void resetTutorial();
// The per-frame hooks of the game screen and the tree screen. They act only while the screen's
// fade is exactly 0: the active hint's update, or else every hint checks its conditions.
void _updateTutorial(TEkran& screen);
void _drawTutorial();
// True while a hint panel is up (the board then neither takes input nor lets tiles fall).
bool tutorialPanelShowing();
// The tree screen's buttons work once hint 1 is done (a tutorial without hint 1, or a hint 1
// that cannot come up in this visit, counts as done) and no hint other than hint 5 or one that
// only a match ends is active.
bool tutorialTreeGuiAllowed();
// Kills the active hint, if any (the tree screen's PLAY).
void tutorialKillActive();
// Connects the tutorial to the game screen and the profile file (the tree screen's side:
// installTreeTutorialHooks).
void installTutorialHooks();
