// The game screen: plays one level of the board with its top bar, clock, states, banner, debug
// keys and the pop-ups it opens (win summary, lose screen, in-game menu); the global `mainGame`.
#pragma once

#include <functional>
#include <memory>

#include "screen/TEkran.h"
#include "framework/TDim.h"
#include "match3/TMatch3Host.h"
#include "platform/Picture.h"
#include "platform/UString.h"

class TBMFont;
class TLevel;
class TLevelComplited;
class TMatch3Game;
class TMainGame;

// The tutorial's per-frame seam on the game screen. The tutorial installs these at start-up;
// until then every call is a no-op and no panel shows.
struct TGameTutorialHooks {
    std::function<void(TMainGame&)> update;  // `_updateTutorial` with the game screen
    std::function<void()> draw;              // `_drawTutorial`
    std::function<bool()> panelShowing;      // a hint panel is up (aktTut && aktTut->a != 0)
};
extern TGameTutorialHooks gameTutorialHooks;

class TMainGame : public TEkran, public TMatch3Host {
public:
    plat::PictureRef top;  // top bar picture
    float y = 0.f;         // top bar: 0 shown, -90 hidden
    float speedy = 0.f;
    std::shared_ptr<TLevelComplited> levelComplited;
    std::shared_ptr<TBMFont> font;  // top bar numbers
    plat::PictureRef clickImg;      // selection frame strip
    float sFrame = 0.f;
    float maxFrame = 0.f;
    UString state;
    // `level` (the board), `punktyZebrane`, `gwiazdkiZebrane`, the three event flags, the three
    // particle lists and `tileMatch` come from TMatch3Host.
    std::shared_ptr<TMatch3Game> match3;
    int timerOn = 0;
    int toExit = 0;
    int pomCzas = 0;  // clock time at which the win summary opens
    int showHide = 0;
    int time = 0;  // end of BEGIN, then the next clock tick
    int snowTime = 0;
    int clockHeldLeft = -1;  // ms to the next tick while a hint's panel holds the clock, else -1

    TMainGame();
    ~TMainGame() override;

    void setup() override;
    void _drawGui() override;
    void draw() override;
    void _updateGui() override;
    void update() override;

    virtual void _setupGUI();
    virtual void _setupMatch3();
    virtual void GiveFreebies();
    virtual void _drawBack();
    virtual void _drawGame();
    virtual void _drawTextOutlined(const UString& text, int x, int y, float a, const TRGB& rgb);
    virtual void _drawSpec();
    virtual void _drawTileMatch();
    virtual void _STATE_Begin();
    virtual void _STATE_Win();
    virtual void _STATE_WinInfo();
    virtual void _STATE_Lose() {}
    virtual void _STATE_Main_menu();
    virtual void _STATE_Main_menu_restart();
    virtual void _STATE_Restart();
    virtual void _updateState();
    void _updateFromOtherScreen() override;
    virtual void _updateGame();
    virtual void _updateSpec();
    virtual void _updateCzas();
    // While a hint's panel keeps the player from moving, the level's clock stands still.
    virtual void _holdCzasUnderPanel();
    virtual void _updateEnviroment();
    virtual void _updateSelect();
    virtual void _updateTileMatch();
    virtual void _prepareSelf();
    virtual void _prepareTop();
    virtual void prepare();
    virtual UString mainLoop();
    virtual void finish();
    virtual void _controlGUI();
    virtual void _controlKEYBOARD();
    virtual UString printLevel();
    virtual UString getTimeString();
    virtual void goMENU();
    virtual int isBonus(int id);
    void setMatch(int r1, int c1, int r2, int c2, const UString& kier) override;
    virtual void setStartData();
    // A null board is ignored: the screen keeps the board it has.
    virtual void setLevel(std::shared_ptr<TLevel> board);
    virtual void setState(const UString& s);
    virtual void WIN();
    virtual void LOSE();

    bool tutorialPanelShowing() override;
    // The tutorial seam (no-ops until the tutorial installs gameTutorialHooks).
    void _updateTutorial();
    void _drawTutorial();
};

// The time text: minutes and seconds of `czas`, each with a leading 0 where it fits
// (75 -> "01:15", 3599 -> "59:59", 6000 -> "100:00").
UString timeText(int czas);
// True while a file or folder "cheats.txt" exists in the resource folder (the debug keys).
bool cheatsEnabled();
// The active profile's mode (0 timed, 1 relaxed); 0 without a profile.
int activeProfileMode();

extern std::unique_ptr<TMainGame> mainGame;
