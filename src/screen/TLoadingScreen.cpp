// The loading screen: its seven loading steps, the progress dots and the fades.
#include "screen/TLoadingScreen.h"

#include <algorithm>

#include "framework/Folders.h"
#include "framework/Letterbox.h"
#include "framework/TDeltaTime.h"
#include "framework/TxtFile.h"
#include "platform/Draw.h"
#include "platform/Input.h"

// Shows the loading picture with its row of dots while the seven steps run. PART1 fades in before
// its loaders and PART7 fades out after its own, so they are called in order; each step runs its
// entry in parts and then lets progress count and redraw. Quit requests are honoured between steps
// and in each fade frame.
std::unique_ptr<TLoadingScreen> loading;

namespace {

// One frame of a fade: timer, delta and poll, then the screen under a black overlay.
void timerStep() {
    // Without a timer delta keeps its last value.
    if (deltaTime) {
        deltaTime->Update();
        delta = deltaTime->CurrDelta();
    }
    plat::pollSystem();
}

}  // namespace

TLoadingScreen::TLoadingScreen() {
    back = loadImage2(bDir + U"gfx/gui/loading/back.jpg");
    dot[0] = loadImage2(bDir + U"gfx/gui/loading/false.png");
    dot[1] = loadImage2(bDir + U"gfx/gui/loading/true.png");
    loadTxt = loadImage2(bDir + U"gfx/gui/loading/loading.png");
    for (auto& d : dot)
        if (d) plat::midHandle(d);
}

TLoadingScreen::~TLoadingScreen() = default;

void TLoadingScreen::draw() {
    draw2();
    plat::flip(true);
}

void TLoadingScreen::draw2() {
    _drawBack();
    _drawProgress();
}

void TLoadingScreen::_drawBack() {
    AspectCls();
    plat::setColor(255, 255, 255);
    plat::setAlpha(1.f);
    if (back) plat::drawImage(back, 0, 0);
}

void TLoadingScreen::_drawProgress() {
    plat::setBlend(plat::Blend::Alpha);
    const int w = plat::imageWidth(dot[0]);
    const int step = w + 25;
    // Centres the row on x = 400, as the dots are drawn by their middle. With a dot 15 wide, step
    // is 40 and first is 20 - 140 = -120, so the seven dots run from 280 to 520.
    const int first = step / 2 - (step * maxProgress) / 2;
    for (int i = 1; i <= maxProgress; ++i) {
        const int x = first + step * (i - 1) + 400;
        const bool done = i <= p;
        plat::setColor(0, 0, 0);
        plat::setAlpha(done ? 0.5f : 0.1f);
        if (dot[1]) plat::drawImage(dot[1], static_cast<float>(x + 2), 507);
        plat::setColor(255, 255, 255);
        plat::setAlpha(done ? 1.f : 0.2f);
        if (dot[1]) plat::drawImage(dot[1], static_cast<float>(x), 505);
    }
}

void TLoadingScreen::fadeMeUp() {
    // Absorbs the long first reading of the timer, so the first fade frame measures only itself.
    for (int k = 0; k < 151; ++k) timerStep();
    plat::setBlend(plat::Blend::Alpha);
    float a = 1.f;
    // fadeFrame changes a through its reference, and only a positive delta ends the loop: about 20
    // frames at delta 1.
    do fadeFrame(a, -0.05f);
    while (a >= 0.f);
}

void TLoadingScreen::fadeMeDown() {
    plat::setBlend(plat::Blend::Alpha);
    float a = 0.f;
    do fadeFrame(a, 0.05f);
    while (a <= 1.f);
}

void TLoadingScreen::fadeFrame(float& a, float step) {
    runFrameWith([this, &a, step] {
        timerStep();
        a += step * delta;
        // draw2 and not draw: draw flips by itself and would show the picture without the black
        // overlay.
        draw2();
        plat::setAlpha(a);
        plat::setColor(0, 0, 0);
        plat::drawRect(0, 0, 800, 600);
        plat::setColor(255, 255, 255);
        plat::setAlpha(1.f);
    });
}

void TLoadingScreen::progress() {
    plat::pollSystem();
    // A quit while loading saves what has been read so far and ends.
    honourQuitRequest();
    // The cap keeps extra calls from counting past the last dot.
    p = std::min(p + 1, maxProgress);
    draw();
}

void TLoadingScreen::runPart(int n) {
    // n runs from 1 to 7 and the array from 0. An empty entry is skipped, since calling an empty
    // std::function throws.
    if (auto& part = parts[static_cast<std::size_t>(n - 1)]) part();
    progress();
}

void TLoadingScreen::PART1() {
    fadeMeUp();
    runPart(1);
}
void TLoadingScreen::PART2() { runPart(2); }
void TLoadingScreen::PART3() { runPart(3); }
void TLoadingScreen::PART4() { runPart(4); }
void TLoadingScreen::PART5() { runPart(5); }
void TLoadingScreen::PART6() { runPart(6); }
void TLoadingScreen::PART7() {
    runPart(7);
    fadeMeDown();
}
