// The maker's logo intro: each stage draws itself from its own clock and reports when it is done.
#include "frontend/TLogoGO.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/Folders.h"
#include "framework/Letterbox.h"
#include "framework/TDeltaTime.h"
#include "screen/TEkran.h"
#include "screen/TOptions.h"
#include "platform/Clock.h"
#include "platform/Draw.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Rng.h"

// Runs the intro as a state machine: Logo_go starts the music and calls Draw once per frame until
// it returns 1 or a key or click ends the loop. Draw picks the handler for the current stage; when
// that reports completion, NextStage advances the number and restarts the stage clock, so times
// are measured from the start of a stage. The black cover's alpha is shared instead of timed: one
// fade leaves it where the next one begins, so the fading stages depend on their order. Letter
// landing times are kept in lastTimer and are valid only against the clock of the stage that
// dropped the letter.
plat::SoundRef titleMusic;
plat::Channel _musicChannel = 0;

namespace {

// The letters of the maker's name; a repeated letter shares its picture.
const char32_t* const kLetterFiles[7] = {U"t.png", U"o.png", U"l.png", U"v.png", U"a.png", U"r.png", U"o.png"};
// 1082 is the last time for which the integer division b / 3 in dropLetter still gives 360.
constexpr int kBounceMs = 1082;  // two hops, one full turn of the sine at a third of a degree per ms
constexpr int kPanelWidth = 560;  // the panel's pictures span the middle of the 800-unit screen

plat::PictureRef logoPicture(const UString& name) {
    return plat::loadPicture(bDir + U"gfx/logo/" + name, plat::ImgFlag::Masked);
}

void white(float alpha) {
    plat::setColor(255, 255, 255);
    plat::setAlpha(alpha);
}

// The stages pass x + 540 and a width of zero or less, so the bar's right end stays put while its
// left end moves.
void bar(float x, float y, float w, float alpha) {
    plat::setColor(126, 145, 242);
    plat::setAlpha(alpha);
    plat::drawRect(x, y, w, 100);
}

void blackCover(float a) {
    plat::setColor(0, 0, 0);
    plat::setAlpha(a);
    plat::drawRect(0, 0, 800, 600);
}

// Before the options exist, music counts as on at half volume.
float musicVolume() { return options ? options->musicVolFloat() : 0.5f; }
bool musicOn() { return options ? options->musicVol > 0 : true; }

}  // namespace

// --- ATimer -----------------------------------------------------------------------------------

ATimer::ATimer() { reset(); }

void ATimer::reset() {
    time = plat::millisecs();
    _ticks = 0;
}

// Reads the clock anew at every call, so a stage that needs one consistent time for several
// letters reads it once and passes it on.
int ATimer::ticks() {
    _ticks = plat::clockDiff(plat::millisecs(), time);
    return _ticks;
}

// --- TLogoGO ----------------------------------------------------------------------------------

TLogoGO::TLogoGO() {
    bmpBigRect = logoPicture(U"czerw z cieniem.png");
    bmpCircle = logoPicture(U"luk.png");
    bmpFrame = logoPicture(U"biala ramka.png");
    for (int j = 0; j < 7; ++j) {
        // A letter seen before shares the picture already loaded.
        for (int k = 0; k < j; ++k)
            if (UString(kLetterFiles[k]) == kLetterFiles[j]) tolvaro[static_cast<std::size_t>(j)] = tolvaro[static_cast<std::size_t>(k)];
        // Loads only when the search found no earlier picture: the last letter, index 6, reuses
        // the "o.png" of index 1.
        if (!tolvaro[static_cast<std::size_t>(j)]) tolvaro[static_cast<std::size_t>(j)] = logoPicture(kLetterFiles[j]);
    }
    bmpGames = logoPicture(U"Sundrel.png");
    // The letters rest side by side as one word on one line, centred on the panel: each letter
    // picture is as wide as the letter and the gap after it.
    int word = 0;
    for (const auto& p : tolvaro) word += plat::imageWidth(p);
    // With x = 120 the panel's centre is 400; a word 420 wide would then start at 120 + 280 - 210
    // = 190.
    int left = x + kPanelWidth / 2 - word / 2;
    for (std::size_t j = 0; j < 7; ++j) {
        xpos[j] = left;
        ypos[j] = y + 30;
        left += plat::imageWidth(tolvaro[j]);
    }
    // -1 rather than 0 marks a falling letter, since 0 is a possible stage time.
    lastTimer.fill(-1);
    const UString partner = bDir + U"gfx/partnerScreen.jpg";
    // Only an ordinary file counts; a folder of that name leaves the partner stages off.
    showPartnerLogo = plat::fileType(partner) == 1 ? 1 : 0;
    if (showPartnerLogo) {
        playLogo = plat::loadPicture(partner, plat::ImgFlag::None);
        plat::midHandle(playLogo);
    }
}

// Resets blend, scale and rotation first because the stages set only colour and alpha. A stage
// that finishes has still drawn its frame; its successor starts with the next call. Only the last
// stage makes this return 1.
int TLogoGO::Draw() {
    plat::setBlend(plat::Blend::Alpha);
    plat::setScale(1.f, 1.f);
    plat::setRotation(0.f);
    int done = 0;
    switch (stage) {
        case -1: done = stage_start(); break;
        case 0: done = stage0(); break;
        case 1: done = Stage1(); break;
        case 2: done = Stage2(); break;
        case 3: done = Stage3(); break;
        case 4: done = Stage4(); break;
        case 5: done = Stage5(); break;
        case 6: done = Stage6(); break;
        case 7: done = Stage7(); break;
        case 8: done = Stage8(); break;
        case 9: done = stage9(); break;
        case 10: done = stage10(); break;
        case 11: return stage11() ? 1 : 0;
        default: return 0;
    }
    if (done) NextStage();
    return 0;
}

// The clock must restart with the number: a following stage would otherwise see the old stage's
// time and finish early.
void TLogoGO::NextStage() {
    stage += 1;
    timer.reset();
}

int TLogoGO::stage_start() {
    // The clamp makes a exactly 0, which the equality test below needs. At a delta of 1 the fade
    // takes about 20 frames, and the 0 is where Stage8 starts darkening from.
    a = std::max(0.f, a - 0.05f * delta);
    blackCover(a);
    return a == 0.f ? 1 : 0;
}

// Draws nothing, so the plain clear colour stays for half a second.
int TLogoGO::stage0() { return timer.ticks() > 500 ? 1 : 0; }

int TLogoGO::Stage1() {
    // Opacity grows linearly, 0.5 after 250 ms; the min holds it at 1 on the frame that passes 500
    // ms.
    const float p = static_cast<float>(timer.ticks()) / 500.f;
    white(std::min(1.f, p));
    plat::drawImage(bmpBigRect, x, y);
    return p > 1.f ? 1 : 0;
}

int TLogoGO::Stage2() {
    // The bar's width grows with the cube of time: 64 units at 400 ms, and the full 529 at about
    // 809 ms. The same fraction w / 529 fades in the bar and the frame.
    const float v = std::pow(static_cast<float>(timer.ticks()) / 100.f, 3.f);
    const float w = std::min(529.f, v);
    white(1.f);
    plat::drawImage(bmpBigRect, x, y);
    bar(x + 540, y, -w, w / 529.f);
    white(w / 529.f);
    plat::drawImage(bmpFrame, x + 11, y);
    return v > 529.f ? 1 : 0;
}

int TLogoGO::Stage3() {
    // The logarithm is negative before 100 ms and minus infinity at 0, so the max holds v at 0 and
    // the bar at Stage2's full width. It then retreats fast and slows down: at 272 ms v is about
    // 200 and 329 units remain; it is gone at about 1408 ms.
    const float v = std::max(0.f, 200.f * std::log(static_cast<float>(timer.ticks()) / 100.f));
    white(1.f);
    plat::drawImage(bmpBigRect, x, y);
    bar(x + 540, y, -260, 1.f);
    white(1.f);
    plat::drawImage(bmpCircle, x + 11, y);
    // The bar shrinks back to its resting width and uncovers the arc.
    bar(x + 540, y, std::min(0.f, v - 529.f), 1.f);
    white(1.f);
    plat::drawImage(bmpFrame, x + 11, y);
    return v > 529.f ? 1 : 0;
}

// Repeats the picture Stage3 ends with, so the later stages continue without a jump.
void TLogoGO::drawBase() {
    white(1.f);
    plat::drawImage(bmpBigRect, x, y);
    bar(x + 540, y, -260, 1.f);
    white(1.f);
    plat::drawImage(bmpCircle, x + 11, y);
    plat::drawImage(bmpFrame, x + 11, y);
}

void TLogoGO::drawLettersAtRest(int from, int to) {
    white(1.f);
    for (int j = from; j <= to; ++j) {
        const auto u = static_cast<std::size_t>(j);
        plat::drawImage(tolvaro[u], xpos[u], ypos[u]);
    }
}

void TLogoGO::dropLetter(int j, int t, float fallY) {
    const auto u = static_cast<std::size_t>(j);
    int yy = static_cast<int>(fallY);
    // The first frame below the resting line fixes the landing time; from then on fallY is ignored
    // and only the time since landing matters.
    if (lastTimer[u] == -1 && yy > ypos[u]) lastTimer[u] = t;
    if (lastTimer[u] != -1) {
        const int b = t - lastTimer[u];
        const int q = b / 3;
        // The angle grows by one degree per 3 ms and abs in the next step turns both halves of the
        // sine into upward hops. At b = 270, q is 90 and the letter is 30 - 4 = 26 units up; at b
        // = 810, q is 270 and the second hop peaks at 30 - 13 = 17.
        const int d = static_cast<int>(static_cast<float>(30 - q / 20) * static_cast<float>(plat::sinD(q)));
        yy = b <= kBounceMs ? ypos[u] - std::abs(d) : ypos[u];
    }
    white(1.f);
    plat::drawImage(tolvaro[u], xpos[u], yy);
}

bool TLogoGO::landedFor(int j, int t, int ms) const {
    const int last = lastTimer[static_cast<std::size_t>(j)];
    // Without the -1 test a letter still falling would count as landed at stage time -1 and could
    // end the stage too soon.
    return last != -1 && t - last > ms;
}

int TLogoGO::Stage4() {
    const int t = timer.ticks();
    drawBase();
    bool done = true;
    for (int k = 0; k < 3; ++k) {
        // Letters fall one unit per ms from 100 above the screen's top, delayed by 100 x k^1.5 ms:
        // 0, 100 and about 283. With a resting line of 200, the first lands at 301 ms.
        dropLetter(k, t, static_cast<float>(t) - 100.f * std::pow(static_cast<float>(k), 1.5f) - 100.f);
        // dropLetter runs before the test because it records the landing; the stage waits for the
        // slowest of the three letters.
        done = done && landedFor(k, t, kBounceMs);
    }
    return done ? 1 : 0;
}

int TLogoGO::Stage5() {
    const int t = timer.ticks();
    drawBase();
    drawLettersAtRest(0, 2);
    bool done = true;
    // The last letter first, then toward the middle.
    for (int i = 0; i < 4; ++i) {
        const int j = 6 - i;
        // Halving the bracket leaves the speed at one unit per ms but halves the delays of Stage4:
        // 0, 50, about 141 and 260 ms.
        const float fy = (2.f * static_cast<float>(t) - 100.f * std::pow(static_cast<float>(i), 1.5f)) * 0.5f - 100.f;
        dropLetter(j, t, fy);
        done = done && landedFor(j, t, kBounceMs);
    }
    return done ? 1 : 0;
}

int TLogoGO::Stage6() {
    const float p = static_cast<float>(timer.ticks()) / 500.f;
    drawBase();
    drawLettersAtRest(0, 6);
    white(std::min(1.f, p));
    plat::drawImage(bmpGames, x + 11, y + 110);
    return p > 1.f ? 1 : 0;
}

int TLogoGO::Stage7() {
    const int t = timer.ticks();
    drawBase();
    drawLettersAtRest(0, 6);
    white(1.f);
    plat::drawImage(bmpGames, x + 11, y + 110);
    return t > 1000 ? 1 : 0;
}

int TLogoGO::Stage8() {
    drawBase();
    drawLettersAtRest(0, 6);
    white(1.f);
    plat::drawImage(bmpGames, x + 11, y + 110);
    blackCover(a);
    plat::setColor(255, 255, 255);
    // Raised after drawing, so the cover shows the previous value. It ends at 1 or slightly more,
    // which stage9 then lowers over the partner screen.
    a += 0.05f * delta;
    if (a < 1.f) return 0;
    // From here the cleared background must be black, or the pale one would flash up after the
    // fade.
    plat::setClsColor(0, 0, 0);
    return 1;
}

int TLogoGO::stage9() {
    // Without a partner screen this and the next two stages finish at once, one per frame, drawing
    // nothing.
    if (!showPartnerLogo) return 1;
    white(1.f);
    plat::drawImage(playLogo, 400, 300);
    blackCover(a);
    a -= 0.05f * delta;
    return a <= 0.f ? 1 : 0;
}

int TLogoGO::stage10() {
    if (!showPartnerLogo) return 1;
    white(1.f);
    plat::drawImage(playLogo, 400, 300);
    return timer.ticks() > 1500 ? 1 : 0;
}

int TLogoGO::stage11() {
    if (!showPartnerLogo) return 1;
    white(1.f);
    plat::drawImage(playLogo, 400, 300);
    blackCover(a);
    // Taken before a is raised, so the intro ends one frame after the cover reaches full black.
    const bool done = a >= 1.f;
    if (a < 1.f) a += 0.05f * delta;
    return done ? 1 : 0;
}

// --- the runner and the title music -----------------------------------------------------------

void wgrajTytulowaMuzyczke() { titleMusic = plat::loadSound(bDir + U"sfx/inne/intr.ogg", false); }

void zagrajTytulowaMuzyczke() {
    if (!musicOn()) return;
    _musicChannel = plat::playSound(titleMusic);
    plat::setChannelVolume(_musicChannel, musicVolume() * 0.2f);
}

void stopTytulowaMuzyczke() {
    // Channel 0 means that no music has been started.
    if (_musicChannel != 0) plat::stopChannel(_musicChannel);
}

void Logo_go() {
    TLogoGO logo;
    Logo_go(logo);
}

void Logo_go(TLogoGO& logo) {
    wgrajTytulowaMuzyczke();
    logo.timer.reset();
    // Remembered from the start, so that only music begun by this run is stopped at the end.
    const bool started = musicOn();
    zagrajTytulowaMuzyczke();
    plat::setClsColor(180, 200, 220);
    // The last frame (the end, or a key or click that skips) is not shown.
    while (runFrameWith([&logo] {
        // Must come before Draw, whose fades scale their steps by delta.
        deltaUpdate();
        if (logo.Draw() != 0) return false;
        return !(plat::keyHit(plat::VK::Space) > 0 || plat::keyHit(plat::VK::Enter) > 0 ||
                 plat::mouseHit(1) > 0);
    })) {
    }
    plat::setClsColor(0, 0, 0);
    // Drops the key or click that skipped the intro, so that the next screen does not react to it.
    plat::flushMouse();
    plat::flushKeys();
    if (started) stopTytulowaMuzyczke();
}
