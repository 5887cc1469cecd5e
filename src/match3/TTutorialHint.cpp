// The tutorial hints: reading the script, waiting for conditions, actions, the active hint's
// panel, button and arrows, killers, and the hooks that connect it to both screens and the
// profile file.
#include "match3/TTutorialHint.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <map>

#include "framework/Folders.h"
#include "framework/TDeltaTime.h"
#include "screen/TEkran.h"
#include "screen/TFlyText.h"
#include "framework/TKVTFile.h"
#include "framework/TProfile.h"
#include "screen/TProfileManager.h"
#include "framework/TxtFile.h"
#include "gui/TButton.h"
#include "gui/TGui.h"
#include "gui/TText.h"
#include "match3/TLevel.h"
#include "match3/TMainGame.h"
#include "match3/TMatch3Game.h"
#include "match3/TTileMatch.h"
#include "platform/Clock.h"
#include "platform/Draw.h"
#include "platform/Rng.h"
#include "platform/System.h"

plat::PictureRef TArrow::img;
plat::PictureRef TTutorialHint::panel;
std::shared_ptr<TTutorialHint> TTutorialHint::aktTut;
std::shared_ptr<TBMFont> TTutorialHint::font;
std::shared_ptr<TButton> TTutorialHint::button;
std::vector<std::shared_ptr<TTutorialHint>> listaHintow;
TTutorialTreeLinks tutorialTreeLinks;

namespace {

int now() { return plat::millisecs(); }

// Milliseconds from `then` to `at`, right across the wrap of the int clock.
int since(int at, int then) { return plat::clockDiff(at, then); }

// The clock time ms after `at`, wrapping as the clock does.
int later(int at, int ms) { return plat::clockAdd(at, ms); }

// Parameters are whole numbers read from their leading digits; no digits read 0.
int wholeNumber(const UString& s) {
    long long v = 0;
    for (char32_t ch : s) {
        if (ch < U'0' || ch > U'9') break;
        v = v * 10 + (ch - U'0');
        // Stops before the next digit could overflow even the wide type. "12ab" gives 12, "-5"
        // gives 0 because the sign is no digit, and a huge number gives INT_MAX.
        if (v > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(v);
}

// A borrowed pointer, null when there is no game or no board; callers fetch it anew and test it
// each time.
TLevel* gameBoard() { return mainGame ? mainGame->level.get() : nullptr; }

bool hintDone(int hintId) {
    auto h = TTutorialHint::getHintById(hintId);
    // A hint id that is not in the list counts as not done, so a hint waiting for it does not
    // start.
    return h && h->wykonany != 0;
}

bool isGameScreen(TEkran& s) { return dynamic_cast<TMainGame*>(&s) != nullptr; }
bool isTreeScreen(TEkran& s) { return tutorialTreeLinks.isTreeScreen && tutorialTreeLinks.isTreeScreen(s); }
bool treePut() { return tutorialTreeLinks.treePut && tutorialTreeLinks.treePut(); }
bool treePicked() { return tutorialTreeLinks.treePicked && tutorialTreeLinks.treePicked(); }

int questLevelNumber() {
    // Without a profile the number is INT_MIN, which no parameter can equal, since wholeNumber
    // gives nothing below 0.
    return (profileManager && profileManager->profile) ? profileManager->profile->nrLeveluQuest : INT_MIN;
}

const char* const kConditions[] = {"MAIN_GAME",      "TREE_SCREEN",    "MAIN_GAME_SCREEN",
                                   "PLAYER_TREE_PUT", "SPEC_TILE_MATCH", "CHAIN_MATCH",
                                   "TIME_ELAPSED",   "LEVEL_DRAWED",   "HINT_EXECUTED",
                                   "BONUS_SHOWED",   "ANY_BONUS_HINT_EXECUTED", "BOARD_IDLE"};
const char* const kActions[] = {"SET_TILE_MATCH",         "LIGHT_UP", "DELAY", "SET_TREE_BUTTON_PLAY_STATE",
                                "SET_TREE_PRODUCT_STATE", "MAKE_ARROW", "HIDE_WINDOW"};

template <std::size_t N>
bool known(const char* const (&names)[N], const UString& n) {
    for (const char* k : names)
        if (n == plat::fromUtf8(k)) return true;
    return false;
}

// Damaged scripts are told on standard output; the hint still loads.
void report(int k, const UString& what) {
    plat::print(U"tutorial: hint" + plat::intToText(k) + U": " + what);
}

}  // namespace

// --- arrows ------------------------------------------------------------------------------------

void TArrow::countPosition() {
    if (!tile) return;
    TLevel* lv = gameBoard();
    // Moves nothing: an arrow tied to a tile kind starts to fade out once that kind is gone from
    // the board. Script arrows have no tile and are left alone.
    if (!lv || !lv->findTileByTileData(tile.get())) da = 0.f;
}

void TArrow::reset() {
    a = 0.f;
    da = 1.f;
    per = 0.f;
    dPer = 1.f;
}

void TArrow::update() {
    countPosition();
    approach(a, da, 0.05f * delta);
    approach(per, dPer, 0.05f * delta);
    // Turns the swing round at each end, 0 and 1, once per has landed exactly on its target.
    if (per == dPer) dPer = dPer >= 1.f ? 0.f : 1.f;
}

void TArrow::draw() {
    plat::setRotation(static_cast<float>(r));
    // s goes from 1 to 0 as per goes from 0 to 1, so the arrow starts 30 pixels out along the
    // direction r + 90 and closes in on (x, y). For r 0 that start is (0, +30), below the point;
    // for r 180 it is (0, -30), above it. It also grows to full size on the way in.
    const double s = plat::sinD(90.0 + 90.0 * per);
    const float ox = static_cast<float>(plat::cosD(r + 90.0) * 30.0 * s);
    const float oy = static_cast<float>(plat::sinD(r + 90.0) * 30.0 * s);
    plat::setScale(0.8f + 0.2f * per, 0.9f + 0.1f * per);
    plat::setAlpha(a);
    plat::setColor(255, 255, 255);
    plat::drawImage(img, x + ox, y + oy);
    plat::setRotation(0.f);
    plat::setScale(1.f, 1.f);
}

// --- the hint ----------------------------------------------------------------------------------

std::shared_ptr<TTutorialHint> TTutorialHint::getHintById(int hintId) {
    for (const auto& h : listaHintow)
        if (h && h->id == hintId) return h;
    return nullptr;
}

bool TTutorialHint::endsOnTreeMove() const { return killer == U"PICK" || killer == U"PLAYER_TREE_PUT"; }

bool TTutorialHint::knownKiller(const UString& k) {
    // Used only for the report at loading; _updateKiller has to handle the same names.
    return k == U"MATCH" || k == U"CLICK" || k == U"PICK" || k == U"PLAYER_TREE_PUT";
}

bool TTutorialHint::conditionHolds(const TWarunek& w, TEkran& s) const {
    const UString& n = w.name;
    if (n == U"MAIN_GAME") return isGameScreen(s) && questLevelNumber() == wholeNumber(w.param);
    if (n == U"TREE_SCREEN") return isTreeScreen(s) && questLevelNumber() == wholeNumber(w.param);
    if (n == U"MAIN_GAME_SCREEN") return isGameScreen(s);
    if (n == U"PLAYER_TREE_PUT") return treePut();
    if (n == U"SPEC_TILE_MATCH") return mainGame && mainGame->EVENT_SPEC_TILE_MATCH != 0;
    if (n == U"CHAIN_MATCH") return mainGame && mainGame->EVENT_CHAIN_MATCH != 0;
    if (n == U"TIME_ELAPSED") return since(now(), s._startTime) >= wholeNumber(w.param);
    if (n == U"LEVEL_DRAWED") return gameBoard() && gameBoard()->drawing == 0;
    // A panel must not arrive in the middle of a swap and swallow it.
    if (n == U"BOARD_IDLE") {
        const auto* g = dynamic_cast<TMainGame*>(&s);
        return g && g->match3 && g->match3->still();
    }
    if (n == U"HINT_EXECUTED") return hintDone(wholeNumber(w.param));
    if (n == U"BONUS_SHOWED") return mainGame && mainGame->isBonus(wholeNumber(w.param)) != 0;
    if (n == U"ANY_BONUS_HINT_EXECUTED") {
        for (const auto& h : listaHintow) {
            if (!h || !h->wykonany) continue;
            for (const auto& c : h->warunki)
                if (c.name == U"BONUS_SHOWED") return true;
        }
        return false;
    }
    return true;  // an unknown condition does not hold the hint back
}

void TTutorialHint::check(TEkran& s) {
    if (wykonany) return;
    for (const auto& w : warunki)
        if (!conditionHolds(w, s)) return;
    // reset has to come before execute: the actions may hide the window, move the panel or add
    // arrows, and a later reset would undo the hiding.
    reset();
    // The hint has to be owned by a shared_ptr, as those in listaHintow are; otherwise the lock
    // gives null and no hint becomes active.
    aktTut = weak_from_this().lock();
    execute();
}

void TTutorialHint::reset() {
    a = 0.f;
    da = 1.f;
    goKill = 0;
    for (auto& ar : strzalki)
        if (ar) ar->reset();
    countPositions();
}

void TTutorialHint::countPositions() {
    // The button is shared, so it is moved to this hint's panel each time: centred across, 35
    // pixels above the bottom edge.
    const int W = plat::imageWidth(panel), H = plat::imageHeight(panel);
    if (button) {
        button->dim.x = dim.x + static_cast<float>(W / 2);
        button->dim.y = dim.y + static_cast<float>(H) - 35.f;
        button->countDims();
    }
    // Lines are 16 pixels apart, so going up 8 per line centres the block. With dim.y 100, a panel
    // 200 high and 3 lines, startY is 100 - 11 + 100 - 24 = 165.
    startY = plat::truncToInt(dim.y - 11.f + static_cast<float>(H / 2) - 8.f * static_cast<float>(teksty.size()));
}

void TTutorialHint::execute() {
    activateTime = 0;
    // Arrows made at bonus tiles the last time this hint showed point at cells long changed:
    // only the script's own arrows (no tile kind) are kept.
    std::erase_if(strzalki, [](const std::shared_ptr<TArrow>& ar) { return !ar || ar->tile; });
    for (const auto& ak : akcje) {
        const UString& n = ak.name;
        if (n == U"SET_TILE_MATCH") {
            if (!mainGame || !mainGame->tileMatch) continue;
            mainGame->tileMatch->start = 0;
            mainGame->setMatch(wholeNumber(ak.p1), wholeNumber(ak.p2), wholeNumber(ak.p3), wholeNumber(ak.p4),
                               ak.p5);
            // Shown at once; cells off the board arm nothing and show nothing.
            if (mainGame->tileMatch->start == 1) mainGame->tileMatch->time = now();
        } else if (n == U"LIGHT_UP") {
            if (TLevel* lv = gameBoard()) lv->_lightUpAll();
        } else if (n == U"DELAY") {
            activateTime = later(now(), wholeNumber(ak.p1));
        } else if (n == U"SET_TREE_BUTTON_PLAY_STATE") {
            if (tutorialTreeLinks.setPlayButtonState)
                tutorialTreeLinks.setPlayButtonState(wholeNumber(ak.p1), wholeNumber(ak.p2));
        } else if (n == U"SET_TREE_PRODUCT_STATE") {
            if (tutorialTreeLinks.setProductsActive) tutorialTreeLinks.setProductsActive(wholeNumber(ak.p1));
        } else if (n == U"MAKE_ARROW") {
            if (ak.p1 == U"BONUS") createStrzalkaNaBonus(wholeNumber(ak.p2));
        } else if (n == U"HIDE_WINDOW") {
            a = 0.f;
            da = 0.f;
            goKill = 0;
        }
    }
}

void TTutorialHint::createStrzalkaNaBonus(int tileId) {
    TLevel* lv = gameBoard();
    TTile* t = lv ? lv->getTileWithBonus(tileId) : nullptr;
    if (!t) return;
    auto ar = std::make_shared<TArrow>();
    ar->x = static_cast<float>(plat::truncToInt(t->x));
    // The arrow goes below the tile if that is no lower than 300, otherwise above it and turned
    // round. A tile at y 200 gets its arrow at 240 with r 0; one at 280 would need 320, so it gets
    // 240 with r 180.
    if (plat::truncToInt(t->y + 40.f) <= 300) {
        ar->y = static_cast<float>(plat::truncToInt(t->y + 40.f));
        ar->r = 0;
    } else {
        ar->y = static_cast<float>(plat::truncToInt(t->y - 40.f));
        ar->r = 180;
    }
    ar->tile = t->td;
    // The hint's own reset ran before this arrow existed, so it is started here.
    ar->reset();
    strzalki.push_back(ar);
    const float ax = ar->x, ay = ar->y;
    const float W = static_cast<float>(plat::imageWidth(panel)), H = static_cast<float>(plat::imageHeight(panel));
    // The panel is put on the side with more room: right of an arrow in the left half, left of it
    // otherwise, with a gap of 50, and downward or upward by the same rule. An arrow at x 500 with
    // a panel 300 wide puts the panel at 150.
    const bool left = ax <= 399.f, top = ay <= 299.f;
    dim.x = left ? ax + 50.f : ax - W - 50.f;
    dim.y = top ? ay : ay - H;
    // dim has changed since reset, so the button and text positions are worked out again.
    countPositions();
}

void TTutorialHint::kill() {
    // Only begins the end: panel and arrows fade out, and update marks the hint done when the
    // alpha reaches 0. The board's lighting is undone at once, without waiting for the fade.
    da = 0.f;
    for (auto& ar : strzalki)
        if (ar) ar->da = 0.f;
    goKill = 1;
    for (const auto& ak : akcje)
        if (ak.name == U"LIGHT_UP")
            if (TLevel* lv = gameBoard()) lv->_lightDownAll();
}

namespace {
bool activated(int activateTime) { return activateTime == 0 || since(now(), activateTime) >= 0; }
}  // namespace

void TTutorialHint::_updateButton() {
    // The button is shared by every hint and keeps its flag while nobody updates it: only a
    // click seen in this frame's update counts.
    okClicked = 0;
    if (!button || endsOnTreeMove()) return;
    button->_alpha = a;
    button->_dAlpha = a;
    if (!activated(activateTime)) return;
    button->update(0.f, 0.f);
    okClicked = button->_clicked != 0 ? 1 : 0;
    if (okClicked) da = 0.f;
}

void TTutorialHint::_updateAlpha() {
    if (activated(activateTime)) approach(a, da, 0.06f * delta);
}

void TTutorialHint::_updateArrows() {
    if (!activated(activateTime)) return;
    for (auto& ar : strzalki)
        if (ar) ar->update();
}

void TTutorialHint::_updateKiller() {
    bool fire = false;
    if (killer == U"MATCH")
        fire = mainGame && mainGame->EVENT_MATCH != 0;
    else if (killer == U"PICK")
        fire = treePicked();
    else if (killer == U"PLAYER_TREE_PUT")
        fire = treePut();
    else
        // CLICK, and a killer the tutorial does not know: such a hint would otherwise stay
        // active for good, holding back every later hint, the move hint and the tree's buttons.
        fire = okClicked != 0;
    if (fire) kill();
}

void TTutorialHint::update() {
    if (id != 6 && mainGame && mainGame->tileMatch) mainGame->tileMatch->reset();
    _updateButton();
    _updateAlpha();
    _updateArrows();
    _updateKiller();
    if (a == 0.f && da == 0.f && goKill == 1) {
        wykonany = 1;
        if (aktTut.get() == this) aktTut = nullptr;
        const int t = now();
        if (mainGame) mainGame->_startTime = t;
        if (tutorialTreeLinks.setStartTime) tutorialTreeLinks.setStartTime(t);
    }
}

void TTutorialHint::drawMyText(const UString& text, int x, int y) { TFlyText::drawMyText(text, x, y, font.get(), 1); }

void TTutorialHint::draw() {
    plat::setBlend(plat::Blend::Alpha);
    for (auto& ar : strzalki)
        if (ar) ar->draw();
    plat::setAlpha(a);
    plat::setScale(1.f, 1.f);
    plat::setColor(255, 255, 255);
    plat::setRotation(0.f);
    plat::drawImage(panel, dim.x, dim.y);
    const int W = plat::imageWidth(panel);
    const int xc = plat::truncToInt(dim.x + static_cast<float>(W / 2));
    int i = 0;
    for (const auto& line : teksty) {
        if (line.empty()) continue;
        plat::setColor(0, 0, 0);
        plat::setAlpha(0.3f * a);
        drawMyText(line, xc + 2, startY + 16 * i + 2);
        plat::setColor(255, 255, 255);
        plat::setAlpha(a);
        drawMyText(line, xc, startY + 16 * i);
        ++i;
    }
    if (button && !endsOnTreeMove()) button->draw(0.f, 0.f);
    plat::setAlpha(1.f);
}

// --- reading, hooks ----------------------------------------------------------------------------

void setupTutorial() {
    TTutorialHint::aktTut = nullptr;
    listaHintow.clear();
    TTutorialHint::button = button(U"button", bDir + U"gfx/gui/tutorial/ok.png", 0, 0, 1, 1);
    TTutorialHint::font = TBMFont::CreateNewBMFont(bDir + U"gfx/fonts/bluehigh.ttf", 12);
    TTutorialHint::panel = loadImage2(bDir + U"gfx/gui/tutorial/panel.png");
    TArrow::img = loadImage2(bDir + U"gfx/gui/tutorial/arrow.png");
    if (TArrow::img) plat::midHandle(TArrow::img);
    TKVTFile f = loadKVTFile(bDir + U"data/tutorial.dat");
    loadTutorialHints(f);
}

void loadTutorialHints(TKVTFile& f) {
    // The active hint is dropped with the old list; aktTut would otherwise keep a hint alive that
    // is no longer in it.
    TTutorialHint::aktTut = nullptr;
    listaHintow.clear();
    // Counts from a damaged file are bounded by what the file really holds.
    const int n = std::min(kvtCount(f.getFloat(U"tutorial::hints")), f.groupsIn(U"tutorial"));
    for (int k = 1; k <= n; ++k) {
        const UString g = U"tutorial::hint" + plat::intToText(k);
        const int room = f.entriesIn(g);
        // A count is also capped by the number of entries in the hint's group: 500 claimed texts
        // in a group of 12 entries read at most 12.
        auto count = [&](const char32_t* key) { return std::min(kvtCount(f.getFloat(g + key)), room); };
        auto h = std::make_shared<TTutorialHint>();
        h->id = f.getInt(g + U"::id");
        const UString pic = f.getString(g + U"::gfx");
        if (!pic.empty()) h->gfx = loadImage2(bDir + pic);
        h->dim.x = static_cast<float>(f.getInt(g + U"::position", 0));
        h->dim.y = static_cast<float>(f.getInt(g + U"::position", 1));
        const int nt = count(U"::txts");
        for (int j = 1; j <= nt; ++j) h->teksty.push_back(f.getString(g + U"::txt" + plat::intToText(j)));
        const int nc = count(U"::conditions");
        for (int j = 1; j <= nc; ++j) {
            const UString key = g + U"::cond" + plat::intToText(j);
            // Names and parameters are raised to upper case because every comparison is with
            // upper-case text. An unknown condition is kept, and conditionHolds treats it as met.
            h->warunki.push_back({kvtUpper(f.getString(key, 0)), kvtUpper(f.getString(key, 1))});
            if (!known(kConditions, h->warunki.back().name))
                report(k, U"unknown condition \"" + h->warunki.back().name + U"\" is ignored");
        }
        const int na = count(U"::actions");
        for (int j = 1; j <= na; ++j) {
            const UString key = g + U"::action" + plat::intToText(j);
            TAkcja ak;
            ak.name = kvtUpper(f.getString(key, 0));
            ak.p1 = kvtUpper(f.getString(key, 1));
            ak.p2 = kvtUpper(f.getString(key, 2));
            ak.p3 = kvtUpper(f.getString(key, 3));
            ak.p4 = kvtUpper(f.getString(key, 4));
            // Parameters stay text here; execute turns them into numbers where an action needs
            // numbers.
            ak.p5 = kvtUpper(f.getString(key, 5));
            if (!known(kActions, ak.name)) report(k, U"unknown action \"" + ak.name + U"\" is ignored");
            h->akcje.push_back(std::move(ak));
        }
        const int nr = count(U"::arrows");
        for (int j = 1; j <= nr; ++j) {
            const UString key = g + U"::arrow" + plat::intToText(j);
            auto ar = std::make_shared<TArrow>();
            ar->x = f.getFloat(key, 0);
            ar->y = f.getFloat(key, 1);
            ar->r = f.getInt(key, 2);
            h->strzalki.push_back(ar);
        }
        h->killer = kvtUpper(f.getString(g + U"::killer"));
        bool anyText = false;
        for (const auto& t : h->teksty) anyText = anyText || !t.empty();
        if (!anyText) report(k, U"no text lines");
        if (!TTutorialHint::knownKiller(h->killer))
            report(k, U"unknown killer \"" + h->killer + U"\": the hint ends on OK");
        listaHintow.push_back(h);
    }
}

void resetTutorial() {
    // The hint up when the last quest was left would otherwise end as done in the new one.
    TTutorialHint::aktTut = nullptr;
    for (auto& h : listaHintow)
        if (h) h->wykonany = 0;
}

void _updateTutorial(TEkran& screen) {
    // While the screen is fading, hints neither start nor advance.
    if (screen.fade != 0.f) return;
    // The copy keeps the hint alive through update, which may clear aktTut. Waiting hints are not
    // tested in this call, so the next one starts on a later call at the earliest.
    if (auto h = TTutorialHint::aktTut) {
        h->update();
        return;
    }
    // Every hint is tested in one pass: of several ready at once the last one stays active.
    for (const auto& h : listaHintow)
        if (h) h->check(screen);
}

void _drawTutorial() {
    if (auto h = TTutorialHint::aktTut) h->draw();
}

// A hint that is delayed or has its window hidden has zero alpha and does not count as showing.
bool tutorialPanelShowing() { return TTutorialHint::aktTut && TTutorialHint::aktTut->a != 0.f; }

namespace {

// Could the hint still come up during this visit of the screen? The screen, the quest level and
// the board stand still while it runs: only a put ornament, the clock and the end of another
// hint (one that can itself still come up) can change. A hint met again while its own answer is
// being found waits for itself and never comes; each hint is answered once.
bool canComeUp(const TTutorialHint& h, TEkran& screen, std::map<const TTutorialHint*, int>& seen) {
    enum { Asking = 1, Yes, No };
    auto [it, fresh] = seen.try_emplace(&h, Asking);
    if (!fresh) return it->second == Yes;
    bool can = true;
    for (const auto& w : h.warunki) {
        if (w.name == U"PLAYER_TREE_PUT" || w.name == U"TIME_ELAPSED") continue;
        if (w.name == U"HINT_EXECUTED") {
            const auto other = TTutorialHint::getHintById(wholeNumber(w.param));
            can = other && (other->wykonany != 0 || canComeUp(*other, screen, seen));
        } else {
            can = h.conditionHolds(w, screen);
        }
        if (!can) break;
    }
    seen[&h] = can ? Yes : No;
    return can;
}

bool canComeUp(const TTutorialHint& h, TEkran& screen) {
    std::map<const TTutorialHint*, int> seen;
    return canComeUp(h, screen, seen);
}

}  // namespace

bool tutorialTreeGuiAllowed() {
    const auto first = TTutorialHint::getHintById(1);
    // Hint 1 opens the buttons when it ends; one that cannot come up in this visit (a profile
    // that kept no done flags, met on a later quest level) must not hold them for good.
    TEkran* const tree = tutorialTreeLinks.screen ? tutorialTreeLinks.screen() : nullptr;
    const bool firstDone = !first || first->wykonany != 0 || !tree || !canComeUp(*first, *tree);
    // A hint that only a match ends (left up when the board was quit for the menu) cannot end
    // here: it does not hold the buttons, and PLAY ends it.
    const auto& act = TTutorialHint::aktTut;
    return firstDone && (!act || act->id == 5 || act->killer == U"MATCH");
}

void tutorialKillActive() {
    if (TTutorialHint::aktTut) TTutorialHint::aktTut->kill();
}

void installTutorialHooks() {
    TTutorialHint::aktTut = nullptr;
    listaHintow.clear();
    gameTutorialHooks.update = [](TMainGame& g) { _updateTutorial(g); };
    gameTutorialHooks.draw = [] { _drawTutorial(); };
    gameTutorialHooks.panelShowing = [] { return tutorialPanelShowing(); };
    profileLinks.hintFlags = [] {
        std::vector<std::pair<int, int>> flags;
        for (const auto& h : listaHintow)
            if (h) flags.emplace_back(h->id, h->wykonany);
        return flags;
    };
    profileLinks.setHintFlag = [](int hintId, int done) {
        if (auto h = TTutorialHint::getHintById(hintId)) h->wykonany = done;
    };
    // A new quest shows every hint of the list again, whatever their ids.
    profileLinks.clearHintFlags = [] { resetTutorial(); };
}
