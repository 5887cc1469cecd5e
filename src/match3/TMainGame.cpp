// The game screen: the frame loop of one level, its states, the top bar and clock, the debug
// keys, and the nested pop-ups (win summary, lose screen, in-game menu).
#include "match3/TMainGame.h"

#include <algorithm>
#include <cmath>

#include "framework/Folders.h"
#include "framework/Letterbox.h"
#include "framework/TDeltaTime.h"
#include "screen/TFlyText.h"
#include "screen/TGlobalSnd.h"
#include "framework/TParticle.h"
#include "screen/TProfileManager.h"
#include "framework/TSnow.h"
#include "framework/TxtFile.h"
#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "gui/TText.h"
#include "match3/TFlyingTile.h"
#include "match3/TInGameMenu.h"
#include "match3/TLevel.h"
#include "match3/TLevelComplited.h"
#include "match3/TLoseScreen.h"
#include "match3/TMatch3Game.h"
#include "match3/TTileMatch.h"
#include "match3/TWinScreen.h"
#include "platform/Clock.h"
#include "platform/Draw.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Rng.h"
#include "platform/System.h"

// Runs one level as a nested loop: mainLoop prepares the screen, repeats a frame plus the menu and
// debug keys, then returns the result text in wynik. Progress is a text state that _updateState
// dispatches once per update; its handlers choose wynik and end the loop either at once through
// toExit or after a fade through dFade. Pop-ups run their own loops inside this one, so the calls
// that open them return only when the pop-up closes. The clock, the BEGIN wait and the tutorial
// hold share the field time. Stars and points are counted here and copied to the board on each
// update.
std::unique_ptr<TMainGame> mainGame;
TGameTutorialHooks gameTutorialHooks;

namespace {
int now() { return plat::millisecs(); }
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
}  // namespace

UString timeText(int czas) {
    const int m = czas / 60;
    const int s = czas - 60 * m;
    UString mm = plat::intToText(m);
    UString ss = plat::intToText(s);
    // The limit is 599 because 9:59 is the last time with a one-digit minute; 600 seconds already
    // gives "10" and needs no extra zero.
    if (czas <= 599) mm = U"0" + mm;
    if (s <= 9) ss = U"0" + ss;
    return mm + U":" + ss;
}

// The folder is asked on each call and nothing is cached, so adding or removing the file takes
// effect while the game runs.
bool cheatsEnabled() { return plat::fileType(bDir + U"cheats.txt") != 0; }

// Falling back to 0 means that play without a profile is timed: _updateCzas counts down and the
// top bar shows the clock.
int activeProfileMode() {
    return (profileManager && profileManager->profile) ? profileManager->profile->mode : 0;
}

// Registering here lets the tiles reach this screen's counters and particle lists. The base
// destructor clears the pointer only while it still names this object, so a screen built later
// keeps its own registration.
TMainGame::TMainGame() { match3Host = this; }

TMainGame::~TMainGame() = default;

// --- set-up ------------------------------------------------------------------------------------

void TMainGame::setup() {
    _setupGUI();
    _setupMatch3();
}

void TMainGame::_setupGUI() {
    Gui = loadGui(bDir + U"gfx/gui/mainGame/game.gui");
    top = loadImage2(bDir + U"gfx/gui/mainGame/top.png");
    TLevelComplited::img = loadImage2(bDir + U"gfx/particles/eng_level_complited.png",
                                      plat::ImgFlag::Filtered | plat::ImgFlag::Mipmapped);
    // The banner picture is shared by class, not by object. Its handle moves to the middle so that
    // it is placed and scaled around its centre.
    if (TLevelComplited::img) plat::midHandle(TLevelComplited::img);
    levelComplited = std::make_shared<TLevelComplited>();
    font = TBMFont::CreateNewBMFont(bDir + U"gfx/fonts/bluehigh.ttf", 22);
    const UString sel = bDir + U"gfx/gui/mainGame/select.png";
    clickImg = plat::loadStrip(sel, 42, 42, 0, 25, plat::ImgFlag::Filtered | plat::ImgFlag::Mipmapped);
    if (clickImg)
        plat::midHandle(clickImg);
    else
        plat::notify(U"Couldn't load image file: " + sel + U" - program will probably crash!");
    // _updateSelect wraps once the frame passes 21, so the selection frame uses pictures 0 to 21
    // of the 25 loaded.
    maxFrame = 21;
    // Replaces the hint object that the host's constructor made, so a pointer taken before setup
    // would refer to the old one.
    tileMatch = std::make_shared<TTileMatch>();
    TTileMatch::setup();
}

// The controller starts without a board and gets one only from setLevel, which therefore has to be
// called after setup.
void TMainGame::_setupMatch3() { match3 = std::make_shared<TMatch3Game>(); }

// --- level and state ---------------------------------------------------------------------------

void TMainGame::setLevel(std::shared_ptr<TLevel> board) {
    if (!board) return;  // no level: keep what the screen holds
    level = board;
    if (match3) match3->setLevel(board);
    if (tileMatch) tileMatch->resetFull();  // the hinted pair belongs to the board before
    if (board->backGround) board->backGround->LoadImg();
    board->_startDrawing();
    const int wait = plat::rand(5000, 8000);
    board->blinkTime = plat::clockAdd(now(), wait);
    // The counters must be taken over from the new board here, because _updateGame writes them
    // back to it on each update; otherwise the totals of the previous level would overwrite the
    // board's own.
    gwiazdkiZebrane = board->starsCollected;
    punktyZebrane = board->scoreCollected;
}

void TMainGame::setStartData() {
    state = U"BEGIN";
    toExit = 0;
}

// Case does not matter, since the state is upper-cased before it is compared. A text that
// _updateState does not know turns into NORMAL on the next update.
void TMainGame::setState(const UString& s) { state = s; }

void TMainGame::setMatch(int r1, int c1, int r2, int c2, const UString& kier) {
    TMatch3Host::setMatch(r1, c1, r2, c2, kier);
}

int TMainGame::isBonus(int id) { return (level && level->isBonus(id)) ? 1 : 0; }

bool TMainGame::tutorialPanelShowing() {
    // An empty std::function throws when called, so the hook is tested first; without a tutorial
    // the answer is simply no.
    return gameTutorialHooks.panelShowing ? gameTutorialHooks.panelShowing() : false;
}

void TMainGame::_updateTutorial() {
    if (gameTutorialHooks.update) gameTutorialHooks.update(*this);
}

void TMainGame::_drawTutorial() {
    if (gameTutorialHooks.draw) gameTutorialHooks.draw();
}

// Starts the win sequence but does not leave the level: the banner and the board's outro play for
// two seconds, then _STATE_Win opens the summary. Changing the state also keeps _updateGame from
// calling this again while the board still reports a win.
void TMainGame::WIN() {
    if (tileMatch) tileMatch->reset();
    pomCzas = plat::clockAdd(now(), 2000);
    if (levelComplited) levelComplited->start();
    if (level) level->_startDrawingBack();
    state = U"WIN";
    if (globalSnd) globalSnd->playMyMusic(U"level-summary");
    speedy = 2;
    // Makes _drawGui slide the top bar out instead of in.
    showHide = 0;
}

// Blocks until the lose screen closes. When called from _updateCzas it runs after _updateState, so
// the result it leaves in state is acted on in the next update. Without a lose screen the level
// restarts.
void TMainGame::LOSE() {
    if (tileMatch) tileMatch->reset();
    // The lose screen always ends on one of its two results.
    state = loseScreen ? loseScreen->mainLoop() : UString(U"RESTART");
}

void TMainGame::goMENU() {
    // Saved before the pop-up opens, so the profile is stored whatever the player then chooses. A
    // result other than the two tested below leaves the state alone and play goes on.
    if (profileManager) profileManager->save();
    if (!inGameMenu) return;
    const UString r = plat::upper(inGameMenu->mainLoop());
    if (r == U"RESTART")
        state = U"RESTART";
    else if (r == U"MAIN-MENU")
        state = U"MAIN-MENU";
}

void TMainGame::_STATE_Begin() {
    // Until the start delay set by _prepareSelf has passed, the board stays on hold and the clock
    // stays off.
    if (plat::clockDiff(now(), time) <= 0) return;
    if (level) level->hold = 0;
    createTextParticle(0, static_cast<int>(TLevel::mainX), static_cast<int>(TLevel::mainY), 1000);
    timerOn = 1;
    // From here on time means the next clock tick, so the first second is taken off one full
    // second after play begins.
    time = plat::clockAdd(now(), 1000);
    state = U"NORMAL";
    if (level) level->_startDrawing();
    if (globalSnd) globalSnd->playBegin();
}

void TMainGame::_STATE_Win() {
    // Repeated on each update while the banner shows, so a hint armed in the meantime does not
    // stay up.
    if (tileMatch) tileMatch->resetFull();
    if (plat::clockDiff(now(), pomCzas) > 0) {
        if (winScreen) winScreen->mainLoop();
        // Set after the summary has closed; the next update then asks for the following level.
        // Without a win screen the same path is taken with no pop-up.
        state = U"WIN-INFO";
    }
}

void TMainGame::_STATE_WinInfo() {
    wynik = U"GET-NEXT-QUEST-LEVEL";
    toExit = 1;
}

void TMainGame::_STATE_Restart() {
    wynik = U"RESTART-LEVEL";
    toExit = 1;
}

void TMainGame::_STATE_Main_menu() {
    // This exit goes through the fade: mainLoop ends only when the fade has reached its target of
    // 1. The state is not left meanwhile, so the handler repeats the same assignments until then.
    dFade = 1;
    wynik = U"MAIN-MENU";
}

void TMainGame::_STATE_Main_menu_restart() {
    dFade = 1;
    wynik = U"MAIN-MENU-RESTART";
}

void TMainGame::_updateState() {
    // The handler is picked from a copy, so a state set inside one handler waits for the next
    // update. LOSE does nothing here because its handler is empty; LOSE() itself supplies the
    // state that follows.
    const UString s = plat::upper(state);
    if (s == U"BEGIN")
        _STATE_Begin();
    else if (s == U"NORMAL")
        return;
    else if (s == U"WIN")
        _STATE_Win();
    else if (s == U"WIN-INFO")
        _STATE_WinInfo();
    else if (s == U"LOSE")
        _STATE_Lose();
    else if (s == U"RESTART")
        _STATE_Restart();
    else if (s == U"MAIN-MENU")
        _STATE_Main_menu();
    else if (s == U"MAIN-MENU-RESTART")
        _STATE_Main_menu_restart();
    else
        state = U"NORMAL";
}

// --- screen loop -------------------------------------------------------------------------------

void TMainGame::_prepareSelf() {
    // A result left from the previous run would otherwise be returned if this one ended without
    // setting its own.
    wynik.clear();
    fade = 1;
    dFade = 0;
    resetFlyingTiles();
    toExit = 0;
    state = U"BEGIN";
    createTextParticle2(1, static_cast<int>(TLevel::mainX), static_cast<int>(TLevel::mainY), 400, 1.f);
    if (levelComplited) levelComplited->reset();
    if (level) {
        // The hold lasts until _STATE_Begin releases it two seconds later.
        level->hold = 1;
        level->hideMe();
        level->clicked = nullptr;
    }
    // The selection is kept twice, in the board and in the controller, so both copies must be
    // cleared together.
    if (match3) match3->clicked = nullptr;
    time = plat::clockAdd(now(), 2000);
    if (tileMatch) tileMatch->resetFull();
    timerOn = 0;
}

void TMainGame::_prepareTop() {
    // At -51 the menu button's opacity, 1 + y / 51, is exactly 0, so the button fades in from
    // nothing as the bar slides down.
    y = -51;
    speedy = -1;
    showHide = 1;
}

void TMainGame::prepare() {
    _prepareSelf();
    _prepareTop();
    if (globalSnd && level) globalSnd->playMyMusic(level->musicID);
    _startTime = now();
}

UString TMainGame::mainLoop() {
    prepare();
    for (;;) {
        runFrame(*this);
        _controlGUI();
        _controlKEYBOARD();
        // Both values are needed: _prepareSelf starts with fade at 1 and its target at 0, so fade
        // alone cannot tell the opening of the level from its end.
        if (fade == 1.f && dFade == 1.f) {
            toExit = 1;
            break;
        }
        if (toExit != 0) break;
    }
    finish();
    return wynik;
}

void TMainGame::finish() {
    // No tile is left in the air: every flight lands, then whatever the landings started
    // takes one more step.
    auto& list = flyingTilesList();
    list.forEach([](const TFlyingTileRef& f) {
        f->per = 1.f;
        f->update();
    });
    list.forEach([](const TFlyingTileRef& f) { f->update(); });
}

void TMainGame::_controlGUI() {
    const bool menu = Gui && Gui->clickedItem(U"MENU");
    // Both inputs are read before they are combined, so a menu click and Escape in the same frame
    // open the menu once.
    const bool esc = plat::keyHit(plat::VK::Escape) > 0;
    if (menu || esc) goMENU();
}

void TMainGame::_controlKEYBOARD() {
    const bool g = plat::keyHit('G') > 0;
    const bool w = plat::keyHit('W') > 0;
    const bool space = plat::keyHit(plat::VK::Space) > 0;
    const bool f1 = plat::keyHit(plat::VK::F1) > 0;
    const bool f2 = plat::keyHit(plat::VK::F2) > 0;
    const bool p = plat::keyHit('P') > 0;
    // The keys come first so that the file system is asked only after one of them was hit, not on
    // every frame.
    if (!(g || w || space || f1 || f2 || p) || !cheatsEnabled()) return;
    if (g) GiveFreebies();
    if (w) WIN();
    if (space && level) level->_shuffleTiles();
    if (f1) state = U"RESTART";
    if (f2 && level && level->over) level->useVanish(level->over->row(), level->over->col(), 5);
    if (p) draw_particles = draw_particles ? 0 : 1;
}

// --- update ------------------------------------------------------------------------------------

void TMainGame::update() {
    _updateSystem();
    _updateGame();
    _updateState();
    _updateFade();
    _updateEmitters();
    if (draw_particles != 0) {
        _updateParticles(particlesList.get());
        if (pointsParticles) _updateParticles(pointsParticles.get());
        if (chainParticles) _updateParticles(chainParticles.get());
        if (textParticles) _updateParticles(textParticles.get());
    }
    _updateSpec();
    _updateGui();
    // Must run before _updateCzas: it pushes the next tick ahead while a panel shows, and in the
    // other order a tick already due would still take a second.
    _holdCzasUnderPanel();
    _updateCzas();
    _updateSelect();
    _updateEnviroment();
    const UString s = plat::upper(state);
    if (s != U"WIN" && s != U"WIN-INFO") _updateTutorial();
    _updateTileMatch();
}

void TMainGame::_updateGame() {
    // Cleared before the board's pass, so after it the flags tell only what happened in this
    // update.
    EVENT_MATCH = 0;
    EVENT_SPEC_TILE_MATCH = 0;
    EVENT_CHAIN_MATCH = 0;
    if (match3) match3->update();
    if (!level) return;
    level->starsCollected = gwiazdkiZebrane;
    level->scoreCollected = punktyZebrane;
    // The state test makes the win fire once, although the board's win flag may stay set during
    // the banner.
    if (plat::upper(state) == U"NORMAL" && level->win == 1) WIN();
}

// A reduced update for use while another screen is in front: tiles, banner and three particle
// lists keep moving, but the state, the clock and the player's input do not advance.
void TMainGame::_updateFromOtherScreen() {
    if (level) level->_updateTiles();
    if (levelComplited) levelComplited->update();
    if (draw_particles != 0) {
        if (pointsParticles) _updateParticles(pointsParticles.get());
        if (textParticles) _updateParticles(textParticles.get());
        if (chainParticles) _updateParticles(chainParticles.get());
    }
}

void TMainGame::_updateSpec() {
    if (levelComplited) levelComplited->update();
}

void TMainGame::_updateGui() {
    if (!Gui) return;
    // The menu button fades with the top bar.
    if (auto m = Gui->getItem(U"menu")) {
        // Follows the bar's position: y = -51 gives 0, y = -25.5 gives 0.5 and y = 0 gives 1.
        m->_alpha = 1.f + y / 51.f;
        m->_dAlpha = 1.f + y / 51.f;
    }
    Gui->update();
}

void TMainGame::_updateCzas() {
    if (timerOn != 1 || !level) return;
    const UString s = plat::upper(state);
    if (s == U"WIN" || s == U"WIN-INFO" || activeProfileMode() != 0) return;
    if (plat::clockDiff(now(), time) <= 0) return;
    // Counted from now and not from the missed tick, so after a delay of five seconds only one
    // second is lost.
    time = plat::clockAdd(now(), 1000);
    level->czas -= 1;
    if (level->czas > 0) return;
    level->czas = 0;
    createTextParticle2(10, 400, 300, 400, 1.f);
    timerOn = 0;
    // LOSE stands only while the lose screen runs; the call below replaces it with that screen's
    // result. With one second left, a single tick brings the clock to 0 and gets here.
    state = U"LOSE";
    level->_startDrawingBack();
    LOSE();
}

// On the first update with a panel the remaining milliseconds are stored, and -1 means nothing is
// stored. With 300 ms left, time is moved to 300 ms from now on each update, so the tick comes 300
// ms after the panel closes.
void TMainGame::_holdCzasUnderPanel() {
    if (timerOn != 1 || !tutorialPanelShowing()) {
        clockHeldLeft = -1;
        return;
    }
    // The next tick stays as far off as it was when the panel came up.
    if (clockHeldLeft < 0) clockHeldLeft = std::max(0, plat::clockDiff(time, now()));
    time = plat::clockAdd(now(), clockHeldLeft);
}

void TMainGame::_updateSelect() {
    sFrame += 0.4f * delta;
    if (sFrame > maxFrame) sFrame = 0;
}

void TMainGame::_updateEnviroment() {
    _updateSnow();
    if (plat::clockDiff(now(), snowTime) > 0) {
        snowTime = plat::clockAdd(now(), 25);
        // At most one try per 25 ms and half of them succeed, so on average no more than about 20
        // flakes a second appear.
        if (plat::rand(1, 2) == 1) {
            const int x = plat::rand(0, 800);
            const int depth = plat::rand(25, 100);
            const int end = plat::rand(450, 550);
            createSnowFlake(x, -30, depth, end);
        }
    }
}

void TMainGame::_updateTileMatch() {
    if (tileMatch) tileMatch->update();
}

// --- drawing -----------------------------------------------------------------------------------

void TMainGame::draw() {
    // Drawing goes from back to front: the fade comes after board, bar and tutorial so that it
    // covers them, and the mouse comes last to stay visible.
    _drawBack();
    _drawGame();
    _drawTileMatch();
    _drawGui();
    _drawParticles(particlesList.get());
    if (pointsParticles) _drawParticles(pointsParticles.get());
    if (chainParticles) _drawParticles(chainParticles.get());
    if (textParticles) _drawParticles(textParticles.get());
    _drawFlyTexts();
    _drawSpec();
    _drawTutorial();
    _drawFade();
    _drawMouse();
}

void TMainGame::_drawBack() { plat::whiteState(); }

void TMainGame::_drawGame() {
    if (match3) match3->draw();
    plat::setScale(1.f, 1.f);
    if (match3 && match3->clicked) {
        const TTile& t = *match3->clicked;
        // The frame takes the tile's own opacity, so it does not stand alone when the tile fades.
        plat::setAlpha(t.alpha);
        plat::setColor(255, 255, 255);
        plat::setBlend(plat::Blend::Alpha);
        plat::setRotation(0.f);
        plat::drawImage(clickImg, t.x, t.y, static_cast<int>(sFrame));
        plat::setAlpha(1.f);
    }
}

void TMainGame::_drawTileMatch() {
    if (tileMatch) tileMatch->draw();
}

void TMainGame::_drawSpec() {
    if (levelComplited) levelComplited->draw();
}

void TMainGame::_drawGui() {
    if (showHide == 1) {
        // The bar moves while it is drawn, so an extra draw call also moves it. Sliding in slows
        // down near the end: about 3.07 at y = -51 and 2.5 at y = 0, times delta.
        speedy = std::fabs(y / 90.f) + 2.5f;
        y += speedy * delta;
        if (y > 0) y = 0;
    } else {
        speedy = 2;
        y -= 2 * delta;
        if (y < -90) y = -90;
    }
    plat::setColor(255, 255, 255);
    plat::setAlpha(1.f);
    plat::setBlend(plat::Blend::Alpha);
    plat::setRotation(0.f);
    plat::setScale(1.f, 1.f);
    if (top) plat::drawImage(top, 0, y);
    if (Gui) {
        if (auto m = Gui->getItem(U"menu")) {
            m->dim.y = y + 28;
            // The button's place has just been changed to follow the bar, so its dimensions are
            // worked out again before it is drawn.
            m->countDims();
        }
        Gui->draw();
    }
    if (!font) return;
    plat::setScale(0.8f, 0.8f);
    // The numbers fade over the full 90 pixels of travel: half visible at y = -45 and gone at -90.
    plat::setAlpha(1.f - std::fabs(y / 90.f));
    plat::setColor(255, 255, 255);
    font->hSpacing = 0;
    font->vSpacing = 0;
    font->align = 1;
    const int ty = static_cast<int>(y + 5);
    font->MyDrawText(plat::intToText(punktyZebrane), 287, ty);
    font->MyDrawText(plat::intToText(gwiazdkiZebrane), 464, ty);
    const int lvl = (profileManager && profileManager->profile) ? profileManager->profile->nrLeveluQuest : 0;
    font->MyDrawText(plat::intToText(lvl), 624, ty);
    if (activeProfileMode() == 0) {
        font->MyDrawText(getTimeString(), 111, ty);
    } else {
        // Relaxed play has no clock: its field shows that time is unlimited rather than standing empty.
        plat::setScale(1.6f, 1.6f);
        font->MyDrawText(U"\u221E", 111, ty - 13);
    }
    plat::setScale(1.f, 1.f);
    plat::setAlpha(1.f);
}

void TMainGame::_drawTextOutlined(const UString& text, int x, int y0, float a, const TRGB& rgb) {
    if (!font) return;
    // Black goes down first: a faint shadow two pixels off, then four copies one pixel off on the
    // diagonals. The coloured text must come last, or the outline would cover it.
    plat::setColor(0, 0, 0);
    plat::setAlpha(0.4f * a);
    font->MyDrawText(text, x + 2, y0 + 2);
    plat::setAlpha(a);
    font->MyDrawText(text, x - 1, y0 - 1);
    font->MyDrawText(text, x + 1, y0 - 1);
    font->MyDrawText(text, x - 1, y0 + 1);
    font->MyDrawText(text, x + 1, y0 + 1);
    plat::setColor(rgb.r, rgb.g, rgb.b);
    font->MyDrawText(text, x, y0);
}

// --- texts and debug ---------------------------------------------------------------------------

UString TMainGame::getTimeString() { return timeText(level ? level->czas : 0); }

// Gives one unbroken line for the whole board, with 0 for an empty or missing cell: row 0 holding
// kinds 3, none and 7 reads ">0 3 0 7 ".
UString TMainGame::printLevel() {
    UString s;
    if (!level) return s;
    for (int r = 0; r < level->rows; ++r) {
        s += U">" + plat::intToText(r) + U" ";
        for (int c = 0; c < level->cols; ++c) {
            const TTile* t = level->cell(r, c);
            s += plat::intToText(t ? t->kindId() : 0) + U" ";
        }
    }
    return s;
}

void TMainGame::GiveFreebies() {
    // The stars count at once. The particles below add nothing here; they are scattered within 256
    // pixels of (400, 300) and delayed by 20 to 1000 ms, so they appear one after another.
    gwiazdkiZebrane += 50;
    for (int i = 0; i < 50; ++i) {
        const int a = plat::rand(0, 360);
        const int d = plat::rand(0, 256);
        const int x = static_cast<int>(std::cos(a * kDegToRad) * d + 400);
        const int yy = static_cast<int>(std::sin(a * kDegToRad) * d + 300);
        createStarParticleCash(x, yy, pointsParticles.get(), 20 * (i + 1));
    }
}
