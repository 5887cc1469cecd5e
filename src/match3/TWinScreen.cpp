// The win summary: pays the level's stars and points into the active profile on opening, then
// flies the rows in letter by letter over the still-moving game until a click sends them back.
#include "match3/TWinScreen.h"

#include <vector>

#include "framework/Folders.h"
#include "framework/Letterbox.h"
#include "framework/TDeltaTime.h"
#include "framework/TMouse.h"
#include "framework/TSnow.h"
#include "framework/TxtFile.h"
#include "gui/TText.h"
#include "match3/TLevel.h"
#include "match3/TLevelComplited.h"
#include "match3/TMainGame.h"
#include "match3/TTileMatch.h"
#include "platform/Clock.h"
#include "platform/Draw.h"
#include "platform/Input.h"
#include "platform/Rng.h"
#include "screen/TFlyText.h"
#include "screen/TProfileManager.h"

// Shows the result of a won level as rows of separate letters, each one its own flying text. The
// main loop first prepares the screen, which reads the game's counters, pays the profile and
// builds the rows, and then runs frames until the shared list of flying texts is empty. Payment is
// part of building the texts, so they must be built exactly once per win. The fade value drives
// the spinning panel, while the letters move on their own delays. Setup has to run beforehand,
// because the rows use its fonts and strings.
std::unique_ptr<TWinScreen> winScreen;

TWinScreen::TWinScreen() : myParticles(std::make_unique<TParticleList>()) {}
TWinScreen::~TWinScreen() = default;

void TWinScreen::setup() {
    img = loadImage2(bDir + U"gfx/gui/winScreen/panel.png");
    // The handle goes to the picture's middle so that the panel later turns and grows about its
    // centre, not its corner.
    if (img) plat::midHandle(img);
    font1 = TBMFont::CreateNewBMFont(bDir + U"gfx/fonts/bluehigh.ttf", 22);
    font2 = TBMFont::CreateNewBMFont(bDir + U"gfx/fonts/bluehigh.ttf", 22);
    readTxtLines(loadTxtFile(bDir + U"txt/summary.txt"),
                 {&txtClick, &txtStarsCollected, &txtTimeBonus, &txtScoreBonus, &txtEarnedStars});
}

// The cast drops the fraction, so only full 40-second blocks count: 119 seconds give 2 stars and
// 39 give none.
int TWinScreen::przeliczCzas(float seconds) { return static_cast<int>(seconds / 40.f); }
// Integer division works the same way here: 1250 points give 2 stars, 499 give none.
int TWinScreen::przeliczPunkty(int points) { return points / 500; }
TRGB TWinScreen::randomRGB() { return TRGB(255, 255, 255); }
TRGB TWinScreen::setRGB(int) { return TRGB(255, 255, 255); }

namespace {
// Where a row's letters land: each letter keeps its own width (plus a little tracking, more on the
// wider-spaced rows), so words read as words rather than as typewriter text. Letter k counts from
// the anchor letter, which stays centred on the anchor; step -1 lays the text out leftwards from
// its last letter, +1 rightwards from its first. Without a font the letters fall back to the
// row's fixed pitch.
std::vector<float> letterCentres(const UString& text, TBMFont* font, float anchor, int step, int spacing) {
    const int n = static_cast<int>(text.size());
    std::vector<float> xs(static_cast<std::size_t>(n));
    // Spacing 16 gives 1 pixel of tracking and spacing 20 gives 3.
    const float track = 1.f + static_cast<float>(spacing - 16) / 2.f;
    float x = anchor, prevW = 0.f;
    for (int k = 0; k < n; ++k) {
        // Results are ordered by distance from the anchor, not by reading order: with step -1,
        // entry 0 belongs to the last letter of the text. Callers must pick their letters with the
        // same reversal.
        const std::size_t i = static_cast<std::size_t>(step < 0 ? n - 1 - k : k);
        const float w = font ? static_cast<float>(font->MyTextWidth(UString(1, text[i]))) : 0.f;
        // Neighbouring centres lie half of each letter's width apart plus the tracking: widths 10
        // and 14 with tracking 1 give 13 pixels.
        if (k > 0) x += static_cast<float>(step) * (font ? (prevW + w) / 2.f + track : static_cast<float>(spacing));
        xs[static_cast<std::size_t>(k)] = x;
        prevW = w;
    }
    return xs;
}
}  // namespace

void TWinScreen::addRow(const UString& label, int value, int y, int labelCy, int labelDelay, int valueCy,
                        int valueDelay, const std::shared_ptr<TBMFont>& font, int spacing) {
    const float fy = static_cast<float>(y);
    const int n = static_cast<int>(label.size());
    const std::vector<float> lx = letterCentres(label, font.get(), 470.f, -1, spacing);
    for (int k = 0; k < n; ++k) {
        auto t = createFlyText(UString(1, label[static_cast<std::size_t>(n - 1 - k)]), font);
        t->_rgb = std::make_shared<TRGB>(setRGB(k));
        const float ex = lx[static_cast<std::size_t>(k)];
        // The start is the landing place mirrored, so letters that land further left start further
        // right: one landing at 457 starts at 863. The last letter leaves first and each one
        // before it 100 later, so the word builds up from its right end.
        t->start(850.f + (470.f - ex), fy, ex, fy, ex, static_cast<float>(labelCy), labelDelay + 100 * k);
    }
    const UString v = plat::intToText(value);
    const std::vector<float> vx = letterCentres(v, font.get(), 540.f, 1, spacing);
    for (int k = 0; k < static_cast<int>(v.size()); ++k) {
        auto t = createFlyText(UString(1, v[static_cast<std::size_t>(k)]), font);
        const float ex = vx[static_cast<std::size_t>(k)];
        // The mirror image of the label: digits landing further right start further left, and the
        // first digit leaves first.
        t->start(-200.f - (ex - 540.f), fy, ex, fy, ex, static_cast<float>(valueCy), valueDelay + 100 * k);
    }
}

namespace {
struct Counters {
    int stars = 0, points = 0, seconds = 0;
};
Counters gameCounters() {
    Counters c;
    // Without a game all counters stay 0, and the summary still opens with rows of zeros.
    if (!mainGame) return c;
    c.stars = mainGame->gwiazdkiZebrane;
    c.points = mainGame->punktyZebrane;
    c.seconds = mainGame->level ? mainGame->level->czas : 0;
    return c;
}
// Stars and score are added to what the profile already holds, so a second call for the same win
// would pay twice. Without an active profile nothing is paid, but the rows are still shown.
void payIntoProfile(int earned, int points) {
    if (!profileManager || !profileManager->profile) return;
    profileManager->profile->stars += earned;
    profileManager->profile->score += points;
}
}  // namespace

void TWinScreen::createTextsNormal() {
    const Counters c = gameCounters();
    const int timeBonus = przeliczCzas(static_cast<float>(c.seconds));
    const int scoreBonus = przeliczPunkty(c.points);
    // With 12 stars, 95 seconds and 2600 points this is 12 + 2 + 5 = 19. The points count twice:
    // converted into stars here, and unconverted in the profile's score.
    const int earned = c.stars + timeBonus + scoreBonus;
    payIntoProfile(earned, c.points);
    addRow(txtStarsCollected, c.stars, 200, 600, 0, 800, 200, font1, 16);
    addRow(txtTimeBonus, timeBonus, 270, 700, 100, 700, 100, font1, 16);
    addRow(txtScoreBonus, scoreBonus, 340, 800, 200, 800, 200, font1, 16);
    addRow(txtEarnedStars, earned, 410, 800, 200, 800, 200, font2, 20);
}

// Time earns nothing in this mode, so that row is left out and the remaining three stand 90 pixels
// apart instead of 70.
void TWinScreen::createTextsRelaxed() {
    const Counters c = gameCounters();
    const int scoreBonus = przeliczPunkty(c.points);
    const int earned = c.stars + scoreBonus;
    payIntoProfile(earned, c.points);
    addRow(txtStarsCollected, c.stars, 200, 600, 0, 800, 200, font1, 16);
    addRow(txtScoreBonus, scoreBonus, 290, 800, 200, 800, 200, font1, 16);
    addRow(txtEarnedStars, earned, 380, 800, 200, 800, 200, font2, 20);
}

void TWinScreen::createTexts() {
    // A new list drops letters left from an earlier summary, which would otherwise keep the main
    // loop waiting for them.
    flyTexts = std::make_unique<TFlyTextList>();
    if (activeProfileMode() == 0)
        createTextsNormal();
    else
        createTextsRelaxed();
    // The prompt: each letter arcs up and back down into place, the last one at x 550.
    const int n = static_cast<int>(txtClick.size());
    const std::vector<float> px = letterCentres(txtClick, font1.get(), 550.f, -1, 16);
    for (int k = 0; k < n; ++k) {
        auto t = createFlyText(UString(1, txtClick[static_cast<std::size_t>(n - 1 - k)]), font1);
        const float ex = px[static_cast<std::size_t>(k)];
        t->start(ex + 50.f, 500.f, ex, 500.f, ex, -100.f, 200 + 100 * k);
    }
}

void TWinScreen::prepare() {
    STANDARD_DATA();
    // The loop leaves this at 1, so without the reset a second opening of the same object would
    // end after one frame.
    toExit = 0;
    alpha = 0;
    dAlpha = 1;
    ekran = mainGame.get();
    createTexts();
    if (mainGame && mainGame->tileMatch) mainGame->tileMatch->resetFull();
    // The panel starts invisible and grows toward full size as the fade climbs from 0 to 1.
    fade = 0;
    dFade = 1;
    fadeSpeed = 0.01f;
}

UString TWinScreen::mainLoop() {
    prepare();
    for (;;) {
        runFrame(*this);
        const bool esc = plat::keyHit(plat::VK::Escape) > 0;
        // A click or Escape only starts the way out. The loop keeps running frames so the letters
        // can be seen leaving.
        if (esc || (mouse && mouse->leftPressed != 0)) goExit();
        // This is the only way out of the loop. It also covers a summary that has no letters at
        // all, which closes after its first frame.
        if (!flyTexts || flyTexts->empty()) toExit = 1;
        if (toExit != 0) break;
    }
    return U"";
}

void TWinScreen::goExit() {
    dFade = 0;  // the panel spins out
    if (!flyTexts) return;
    int n = 0;
    flyTexts->forEach([&n](const std::shared_ptr<TFlyText>& t) {
        const int r = plat::rand(0, 5);
        // The delay is a random 0 to 5 times the letter's place in the list: the first leaves at
        // once, the tenth after 0 to 45. Later letters therefore scatter more.
        t->getBack(r * n);
        ++n;
    });
}

void TWinScreen::update() {
    _updateSystem();
    _updateBack();
    _updateAlpha();
    _updateFlyTexts();
    _updateSnow();
    _updateFade();
}

void TWinScreen::_updateBack() {
    // The game advances through its own entry point for covered screens, so the board keeps moving
    // behind the panel.
    if (mainGame) mainGame->_updateFromOtherScreen();
}

void TWinScreen::_updateAlphaT() { approach(alphaT, dAlphaT, 0.05f * delta); }

void TWinScreen::_updatePoints() {
    const int t = plat::millisecs();
    for (std::size_t i = 0; i < pointsAlpha.size(); ++i) {
        if (plat::clockDiff(t, pointsTime[i]) > 0) dPointsAlpha[i] = 1.f;
        approach(pointsAlpha[i], dPointsAlpha[i], 0.05f * delta);
    }
}

void TWinScreen::draw() {
    _drawBack();
    _updateEmitters();
    _updateParticles(particlesList.get());
    _drawText();
}

void TWinScreen::_drawBack() {
    if (mainGame) mainGame->draw();
    // Drawing settings persist between calls, so whatever the game's drawing left behind is reset
    // before the panel.
    plat::setColor(255, 255, 255);
    plat::setBlend(plat::Blend::Alpha);
    plat::setScale(1.f, 1.f);
    plat::setRotation(0.f);
    // The panel spins in with the fade value.
    plat::setAlpha(fade);
    // At fade 0.5 the panel is half size, half transparent and turned 180 degrees; at 1 it has
    // made a full turn and stands upright.
    plat::setRotation(fade * 360.f);
    plat::setScale(fade, fade);
    plat::drawImage(img, 400, 375);
    // Turn and scale are undone here, or the level-complete picture drawn next would spin and
    // shrink with the panel.
    plat::setRotation(0.f);
    plat::setAlpha(alpha);
    plat::setScale(1.f, 1.f);
    if (mainGame && mainGame->levelComplited) mainGame->levelComplited->draw();
}

void TWinScreen::_drawText() {
    plat::setColor(255, 255, 255);
    // The background pass leaves its own alpha set, so it goes back to full before the letters.
    // The mouse comes last to stay on top.
    plat::setAlpha(1.f);
    _drawFlyTexts();
    _drawMouse();
}
