// The glow under a tile: two soft pictures turning against each other.
#include "framework/Poswiata.h"

#include "framework/Folders.h"
#include "platform/Draw.h"

// Draws a glow from two shared pictures, which setup must load before draw can show anything; a
// picture that failed to load is skipped.
std::array<plat::PictureRef, 2> Poswiata::img;

void Poswiata::setup() {
    const char32_t* files[] = {U"gfx/effects/volum04.png", U"gfx/effects/volum05.png"};
    for (std::size_t k = 0; k < img.size(); ++k) {
        img[k] = plat::loadPicture(bDir + files[k], plat::ImgFlag::Filtered | plat::ImgFlag::Mipmapped);
        // Centred handles make the pictures turn about their middle.
        if (img[k]) plat::midHandle(img[k]);
    }
}

void Poswiata::draw(float x, float y, float rotation, float alpha) {
    plat::setColor(255, 255, 255);
    plat::setBlend(plat::Blend::Light);
    plat::setAlpha(alpha * 0.5f);
    plat::setScale(0.4f, 0.4f);
    // Each picture is drawn twice, at full and half angle: rotation 40 gives 40, -40, 20 and -20.
    const struct {
        std::size_t pic;
        float rot;
    } layers[] = {{0, rotation}, {1, -rotation}, {0, rotation * 0.5f}, {1, -rotation * 0.5f}};
    for (const auto& l : layers) {
        plat::setRotation(l.rot);
        if (img[l.pic]) plat::drawImage(img[l.pic], x, y);
    }
    plat::setBlend(plat::Blend::Alpha);
    plat::setAlpha(1.f);
    plat::setScale(1.f, 1.f);
    plat::setRotation(0.f);
}
