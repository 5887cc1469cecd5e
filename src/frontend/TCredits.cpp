// The credits: the background fades in over the still-animated main menu, the lines slide in
// from the sides, and a left click fades everything out.
#include "frontend/TCredits.h"

#include <algorithm>

#include "framework/Folders.h"
#include "framework/TDeltaTime.h"
#include "framework/TKVTFile.h"
#include "framework/TMouse.h"
#include "framework/TSnow.h"
#include "framework/TxtFile.h"
#include "frontend/TMainMenu.h"
#include "gui/TText.h"
#include "platform/Draw.h"
#include "platform/Input.h"
#include "platform/Rng.h"

std::unique_ptr<TCredits> credits;
std::array<std::shared_ptr<TBMFont>, 2> TCreditsTxt::font;

// --- TCreditsTxt ------------------------------------------------------------------------------

void TCreditsTxt::update() {
    per = std::min(1.f, per + 0.01f * delta);
    rPer = static_cast<float>(plat::sinD(90.f + 90.f * per));
    y = dy;
    x = kier == 0 ? dx - 400.f * rPer : dx + 400.f * rPer;
}

void TCreditsTxt::draw(float alpha) {
    // The index is clamped when the file is read; a line set up by hand gets the same rule.
    const auto& f = font[static_cast<std::size_t>(std::clamp(fontN, 0, 1))];
    if (!f) return;
    plat::setBlend(plat::Blend::Alpha);
    plat::setScale(1.f, 1.f);
    plat::setAlpha(per * alpha);
    f->hSpacing = 0;
    f->vSpacing = 0;
    f->align = kier == 0 ? 2 : 0;
    f->MyDrawText(txt, static_cast<int>(x), static_cast<int>(y));
}

void TCreditsTxt::reset() {
    per = 0.f;
    rPer = 0.f;
}

// --- TCredits ---------------------------------------------------------------------------------

TCredits::TCredits() { id = U"Credits"; }
TCredits::~TCredits() = default;

void TCredits::setup() {
    img = loadImage2(bDir + U"gfx/gui/credits/back.jpg");
    TCreditsTxt::font[0] = TBMFont::CreateNewBMFont(bDir + U"gfx/fonts/bluehigh.ttf", 16);
    TCreditsTxt::font[1] = TBMFont::CreateNewBMFont(bDir + U"gfx/fonts/bluehigh.ttf", 12);
    loadLines(bDir + U"data/credits.dat");
}

void TCredits::loadLines(const UString& path) {
    creditsList.clear();
    TKVTFile f = loadKVTFile(path);
    // A count larger than the groups the file holds names nothing more.
    const int n = std::min(kvtCount(f.getFloat(U"credits::lines")), f.groupsIn(U"credits"));
    for (int i = 1; i <= n; ++i) {
        const UString g = U"credits::txt" + plat::intToText(i);
        auto t = std::make_shared<TCreditsTxt>();
        // Only two faces exist.
        t->fontN = std::clamp(f.getInt(g + U"::font"), 0, 1);
        t->dx = f.getFloat(g + U"::x") + 50.f;
        t->dy = f.getFloat(g + U"::y") + 50.f;
        t->txt = f.getString(g + U"::txt");
        t->kier = f.getInt(g + U"::kier");
        creditsList.addLast(std::move(t));
    }
}

void TCredits::prepare() {
    creditsList.forEach([](const std::shared_ptr<TCreditsTxt>& t) { t->reset(); });
    alpha = 0.f;
    dAlpha = 1.f;
    fade = 0.f;
    dFade = 0.f;
}

int TCredits::mainLoop() {
    prepare();
    for (;;) {
        runFrame(*this);
        // Only a left click closes the credits.
        if (mouse && mouse->leftPressed) dAlpha = 0.f;
        if (alpha == 0.f && dAlpha == 0.f) break;
    }
    // The closing click must not reach the menu underneath.
    plat::flushKeys();
    plat::flushMouse();
    return 0;
}

void TCredits::update() {
    _updateSystem();
    _updateAlpha();
    // The menu underneath keeps its intro value and its stars going.
    if (mainMenu) mainMenu->_updateAnims();
    _updateSnow();
    creditsList.forEach([](const std::shared_ptr<TCreditsTxt>& t) { t->update(); });
}

void TCredits::draw() {
    // The screen underneath: the main menu sets itself when it opens the credits.
    if (ekran) ekran->draw();
    plat::setColor(255, 255, 255);
    plat::setAlpha(alpha);
    plat::setBlend(plat::Blend::Alpha);
    plat::setScale(1.f, 1.f);
    plat::setRotation(0.f);
    plat::drawImage(img, 0, 0);
    creditsList.forEach([this](const std::shared_ptr<TCreditsTxt>& t) { t->draw(alpha); });
    _drawFade();
}
