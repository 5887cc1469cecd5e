// Snow flakes: their drift, drawing, the global list and its walkers.
#include "framework/TSnow.h"

#include <algorithm>

#include "framework/Folders.h"
#include "framework/TDeltaTime.h"
#include "platform/Draw.h"
#include "platform/Rng.h"

// Lets snow flakes fall, sway, spin and fade, and takes them off the list at their end height.
// createSnowFlake appends a flake to the shared list snowFlakes, _updateSnow moves the flakes on
// by one frame, and the draw walkers paint all of them or just the far or near ones.
// loadSnowFlakes has to run before flakes become visible, since a picture that isn't loaded is
// skipped.
std::array<plat::PictureRef, 3> TSnow::img;
std::unique_ptr<TSnowList> snowFlakes = std::make_unique<TSnowList>();

namespace {

void resetDrawState() {
    plat::setRotation(0.f);
    plat::setAlpha(1.f);
    plat::setBlend(plat::Blend::Alpha);
    plat::setScale(1.f, 1.f);
    plat::setColor(255, 255, 255);
}

template <class Pick>
void drawFlakes(TSnowList* list, Pick pick) {
    TSnowList* l = list ? list : snowFlakes.get();
    if (l)
        l->forEach([&](const std::shared_ptr<TSnow>& f) {
            if (pick(*f)) f->draw();
        });
    resetDrawState();
}

}  // namespace

TSnow::TSnow() {
    lax = static_cast<float>(plat::rnd(-2.0, 2.0));
    rSpeed = static_cast<float>(plat::rnd(-1.0, 1.0));
}

void TSnow::update() {
    // z divides here, so it must not be 0; createSnowFlake keeps it in 25..130. At depth 25 a
    // flake falls 1 unit per unit of delta with scale and alpha 0.56, at depth 100 it falls 0.25
    // with 0.14.
    const float k20 = 20.f / z;
    const float k25 = 25.f / z;
    a = sx = sy = 0.7f * k20;  // nearer flakes are bigger and brighter
    sinP += k20 * delta;
    // x is computed afresh from the centre line, so the sway can't wander off. With lax 2 it
    // reaches 60 units to either side at depth 25 and 15 at depth 100.
    x = xX + (lax * k25 * 30.f) * static_cast<float>(plat::sinD(sinP));
    y += k25 * delta;
    rot += rSpeed * delta;
    if (y >= koniec) destroy();
    // Scales the alpha set above: 50 units before the end it is halved.
    if (koniec - y <= 100.f) a = (koniec - y) / 100.f * a;  // fades over its last 100 units
}

void TSnow::draw() {
    plat::setBlend(plat::Blend::Light);
    plat::setAlpha(a);
    plat::setScale(sx, sy);
    plat::setRotation(rot);
    plat::setColor(255, 255, 255);
    if (n < 0 || n >= static_cast<int>(img.size())) return;
    if (const auto& pic = img[static_cast<std::size_t>(n)]) plat::drawImage(pic, x, y);
}

void TSnow::destroy() {
    if (snowFlakes) snowFlakes->remove(this);
}

std::shared_ptr<TSnow> createSnowFlake(int x, int y, int depth, int endHeight) {
    auto f = std::make_shared<TSnow>();
    f->xX = f->x = static_cast<float>(x);
    f->y = static_cast<float>(y);
    f->z = static_cast<float>(std::clamp(depth, 25, 130));
    f->koniec = static_cast<float>(endHeight);
    if (snowFlakes) snowFlakes->addLast(f);
    return f;
}

void _updateSnow(TSnowList* list) {
    TSnowList* l = list ? list : snowFlakes.get();
    if (l) l->forEach([](const std::shared_ptr<TSnow>& f) { f->update(); });
}

void _drawSnow(TSnowList* list) {
    drawFlakes(list, [](const TSnow&) { return true; });
}

void _drawSnowFar(TSnowList* list) {
    // Depth 40 itself belongs to the near pass, so a far and a near pass together draw a flake
    // once.
    drawFlakes(list, [](const TSnow& f) { return f.z > 40.f; });
}

void _drawSnowClose(TSnowList* list) {
    drawFlakes(list, [](const TSnow& f) { return f.z <= 40.f; });
}

void loadSnowFlakes() {
    for (int k = 0; k < 3; ++k) {
        auto& pic = TSnow::img[static_cast<std::size_t>(k)];
        pic = plat::loadPicture(bDir + U"gfx/particles/snow" + plat::intToText(k) + U".png",
                                plat::ImgFlag::Filtered | plat::ImgFlag::Mipmapped);
        if (pic) plat::midHandle(pic);
    }
}
