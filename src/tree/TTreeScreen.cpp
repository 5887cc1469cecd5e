// The tree screen: set-up, the visit's loop, the panel and trash-can slides, the shop (taking,
// placing, moving, throwing away), the tree's layers and hit tests, and the animated scene.
#include "tree/TTreeScreen.h"

#include <algorithm>
#include <cmath>

#include "framework/Folders.h"
#include "framework/Letterbox.h"
#include "framework/Pixel.h"
#include "framework/TDeltaTime.h"
#include "screen/TGlobalSnd.h"
#include "framework/TKVTFile.h"
#include "framework/TMouse.h"
#include "screen/TProfileManager.h"
#include "framework/TSnow.h"
#include "framework/TZBuffer.h"
#include "framework/TxtFile.h"
#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "gui/TText.h"
#include "match3/TTutorialHint.h"
#include "platform/Clock.h"
#include "platform/Collision.h"
#include "platform/Draw.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Rng.h"
#include "platform/System.h"
#include "tree/TElementChoinki.h"
#include "tree/TSanta.h"

// Runs one visit to the tree screen, from fade-in to fade-out, and everything the player does with
// ornaments there. Each update moves the panels, then offers the mouse to tabs, products, hung
// objects, the carried thing and the trash can in turn; whoever uses a click clears it. A carried
// thing is either picked, a definition not hanging on the tree, or pickedOb, an object still in
// the profile's list. Stars change when something is placed or thrown away, not when it is picked
// up. Drawing first queues ornaments into zBuffer, then paints them between the tree pieces.
std::unique_ptr<TTreeScreen> treeScreen;
TTreeTutorialHooks treeTutorialHooks;

namespace {

int now() { return plat::millisecs(); }

const UString kDir = U"gfx/gui/treeScreen/";

// A picture that cannot be loaded comes back null, and centring is skipped for it.
plat::PictureRef load(const UString& rel, bool centred = false) {
    plat::PictureRef p = plat::loadPicture(bDir + rel);
    if (p && centred) plat::midHandle(p);
    return p;
}

// sin(v * 90 + 90): 1 at v = 0, 0 at v = 1.
float slide(float v) { return static_cast<float>(plat::sinD(v * 90.f + 90.f)); }

void whiteState() { plat::whiteState(); }

bool cheatsFilePresent() { return plat::fileType(bDir + U"cheats.txt") != 0; }

// Null without a profile manager or a chosen profile, so each caller checks the result before
// touching stars or objects.
TProfile* activeProfile() { return profileManager ? profileManager->profile.get() : nullptr; }

template <class T>
bool is(const TElementDataRef& d) {
    return d && dynamic_cast<const T*>(d.get()) != nullptr;
}

}  // namespace

TTreeScreen::TTreeScreen() { id = U"TreeScreen"; }
TTreeScreen::~TTreeScreen() = default;

// ---- set-up ----------------------------------------------------------------------------------

void TTreeScreen::setup() {
    czubekX = 458;
    czubekY = 100;
    dkoszX = 750;
    dKoszy = 560;
    gfxNight = load(kDir + U"back.jpeg");
    gfxDay = load(kDir + U"back-day.jpg");
    sign[0] = load(U"gfx/sign1.png", true);
    sign[1] = load(U"gfx/sign2.png", true);
    kosz = load(U"gfx/gui/treescreen/kosz.png", true);
    if (!gfxNight) plat::notify(U"Nie ma grafiki nocy");
    if (!gfxDay) plat::notify(U"Nie ma grafiki dnia");
    for (int i = 0; i < 3; ++i) sun[static_cast<std::size_t>(i)] = load(kDir + U"sun" + plat::intToText(i) + U".png", true);
    // The order matters: tab picture i is drawn for the category at position i in the list,
    // whatever that category's id is.
    static const char32_t* const tabs[5] = {U"bulbs", U"star", U"lights", U"chains", U"prezent"};
    for (std::size_t i = 0; i < 5; ++i) inactiveImg[i] = loadImage2(bDir + kDir + U"tabs-inactive-" + tabs[i] + U".png");
    for (std::size_t i = 0; i < 5; ++i) activeImg[i] = loadImage2(bDir + kDir + U"tab-" + tabs[i] + U".png");
    for (int i = 0; i < 5; ++i) {
        const UString n = plat::intToText(i + 1);
        choinkaNight[static_cast<std::size_t>(i)] = load(kDir + U"choinka" + n + U".png", true);
        choinkaDay[static_cast<std::size_t>(i)] = load(kDir + U"choinka" + n + U"_d.png", true);
    }
    panelL = load(kDir + U"shop-interface-main-part.png");
    panelK = load(kDir + U"shop-interface-right-part.png");
    panelOko = load(kDir + U"shop-interface-eye-part.png");
    panelP = load(kDir + U"play-button-bez-play.png");
    pole = load(kDir + U"item.png", true);
    font = TBMFont::CreateNewBMFont(bDir + U"gfx/fonts/bluehigh.ttf", 22);
    Gui = loadGui(bDir + kDir + U"treeScreen.gui");
    loadKategorie();
    // Needs the categories loaded just before. With an empty category file nothing is picked, and
    // the shop methods return early on that.
    pickedCat = kategorie.empty() ? nullptr : kategorie.front();
    santa = std::make_shared<TSanta>();
    setNightTree();
}

void TTreeScreen::loadKategorie() {
    kategorie.clear();
    TKVTFile f = loadKVTFile(bDir + U"data/kategorie.dat");
    // Takes the smaller of the stated count and the groups really present, so a wrong count cannot
    // add empty categories.
    const int n = std::min(kvtCount(f.getFloat(U"kategorie::i")), f.groupsIn(U"kategorie"));
    int ignored = 0;
    for (int k = 1; k <= n; ++k) {
        // The shop has tabs for five categories only.
        if (static_cast<int>(kategorie.size()) >= kMaxKategorie) {
            ++ignored;
            continue;
        }
        const UString g = U"kategorie::k" + plat::intToText(k) + U"::";
        auto c = std::make_shared<TKategoria>();
        c->id = f.getInt(g + U"id");
        c->gfx = plat::loadPicture(bDir + plat::intToText(c->id));
        c->tytul = f.getString(g + U"tytul");
        c->opis = f.getString(g + U"opis");
        c->dim.x = f.getFloat(g + U"pos", 0);
        c->dim.y = f.getFloat(g + U"pos", 1);
        c->cdim.x = f.getFloat(g + U"cpos", 0);
        c->cdim.y = f.getFloat(g + U"cpos", 1);
        // Also appends the products to the global lists, so loading the categories again would
        // list each definition twice there.
        c->produkty = loadProductsFor(c->id);
        kategorie.push_back(c);
    }
    if (ignored > 0)
        plat::print(U"data/kategorie.dat: " + plat::intToText(ignored) + U" categories beyond the first " +
                    plat::intToText(kMaxKategorie) + U" are ignored");
    for (int i = 0; i < 5; ++i) {
        const UString p = U"kategorie::choinkaPos" + plat::intToText(i);
        choinkaX[static_cast<std::size_t>(i)] = f.getInt(p + U"x");
        choinkaY[static_cast<std::size_t>(i)] = f.getInt(p + U"y");
    }
}

// The tree pieces and the background are switched together so that they match. Hit tests use the
// same pieces, so they follow the change too.
void TTreeScreen::setDayTree() {
    choinka = choinkaDay;
    gfx = gfxDay;
}

void TTreeScreen::setNightTree() {
    choinka = choinkaNight;
    gfx = gfxNight;
}

// ---- the visit -------------------------------------------------------------------------------

void TTreeScreen::prepare() {
    _exit = 0;
    wynik = U"PLAY";
    fade = 1;
    dFade = 0;
    productsActive = 1;
    _dper = 1;
    _per = 0;
    hidePer = 1;
    dHidePer = 1;
    if (santa) santa->reset();
    _startTime = now();
    koszAlpha = 0;
    dKoszAlpha = 0.5f;
    koszPer = 0;
    dKoszPer = 1;
    // The middle ray picture starts bright and the other two dark, each heading for the opposite
    // value, so they pulse in turn.
    sunA = {0.f, 1.f, 0.f};
    sunDa = {1.f, 0.f, 1.f};
    if (Gui)
        if (auto play = Gui->getItem(U"play")) play->setState(1, 1);
    TProfile* p = activeProfile();
    // Every fourth level is a day scene: 0, 4 and 8 give day, 5 gives night. Without a profile it
    // is night.
    if (p && (p->nrLeveluQuest & 3) == 0)
        setDayTree();
    else
        setNightTree();
    // The flag skips the music for one visit only and is cleared here.
    if (dontPlayMusicAfterTitleScreen != 0)
        dontPlayMusicAfterTitleScreen = 0;
    else if (globalSnd)
        globalSnd->playMyMusic(U"main menu");
}

UString TTreeScreen::mainLoop() {
    prepare();
    for (;;) {
        runFrame(*this);
        _controlGUI();
        _controlKEYBOARD();
        _controlMOUSE();
        // Both values are tested because fade is also 1 at the very start of a visit, when dFade
        // is 0.
        if (dFade == 1.f && fade == 1.f) _exit = 1;
        if (_exit != 0) break;
    }
    // Something taken up while the panel slid out after PLAY does not outlive the visit.
    putBackCarried();
    return wynik;
}

// The order decides who gets a click. Picking a product clears the mouse before the tree looks at
// it, and both come before _updatePicked, so the click that takes something up does not also put
// it down. _updatePicked reads the trash-can state that _updateKosz left in the previous frame.
void TTreeScreen::update() {
    _updateSystem();
    _updatePer();
    _updateKategorie();
    _updateProdukty();
    _updateChoinka(true);
    _updateEnviroment();
    _updatePicked();
    _updateKosz();
    _updateGui();
    _updateEmitters();
    if (draw_particles != 0) _updateParticles(particlesList.get());
    _updateFade();
    _updateSmoke();
    _updateTutorial();
}

void TTreeScreen::_updateTutorial() {
    // The hints look at the screen once its fade-in has ended.
    if (fade == 0.f && treeTutorialHooks.update) treeTutorialHooks.update(*this);
}

void TTreeScreen::_drawTutorial() {
    if (treeTutorialHooks.draw) treeTutorialHooks.draw();
}

// Painted from back to front. _drawOzdoby queues the hung objects and _drawChoinka sorts and
// paints that queue, so the first has to come before the second.
void TTreeScreen::draw() {
    _drawBack();
    _drawSun();
    _drawSanta();
    _drawSnowFar();
    _drawParticles(smokeList.get());
    _drawOverOb();
    _drawOzdoby();
    _drawChoinka();
    _drawSnowClose();
    _drawPanels();
    _drawKategorie();
    _drawProdukty();
    _drawGui();
    _drawParticles(particlesList.get());
    _drawPicked();
    _drawFade();
    _drawTutorial();
    _drawMouse();
}

// Keeps the scene moving behind another screen. Passing false lets the hung objects update without
// a click lifting one of them.
void TTreeScreen::updateFromOther() {
    _updateChoinka(false);
    _updateEnviroment();
    _updateSmoke();
}

void TTreeScreen::drawFromOther() {
    _drawBack();
    _drawSun();
    _drawSanta();
    _drawSnowFar();
    _drawParticles(smokeList.get());
    _drawSnowClose();
    _drawOverOb();
    _drawOzdoby();
    _drawChoinka();
}

// ---- panel, tabs, buttons --------------------------------------------------------------------

float TTreeScreen::panelOffset() const {
    return static_cast<float>(plat::truncToInt(slide(per) * -static_cast<float>(plat::imageWidth(panelL))));
}

// Without a profile the balance is 0, so only products that cost nothing can be taken.
int TTreeScreen::balance() const {
    const TProfile* p = activeProfile();
    return p ? p->stars : 0;
}

// Two movements are multiplied: _per brings the panel in and out for the visit, while hidePer
// hides it for a time, as when something is carried. Either one at 0 hides the panel.
void TTreeScreen::_updatePer() {
    if (per == 1.f) {
        EVENT_TREE_PUT = 0;
        EVENT_PLAYER_PICKED = 0;
    }
    // Waits for the fade-in to finish, so the panel does not slide in behind a dark screen.
    if (fade == 0.f) approach(_per, _dper, 0.02f * delta);
    approach(hidePer, dHidePer, 0.05f * delta);
    approach(koszPer, dKoszPer, 0.05f * delta);
    per = hidePer * _per;
    // Testing both values tells the end of a visit from its beginning, when _per is 0 but already
    // heading for 1. The fade-out starts only once the panel has gone.
    if (_per == 0.f && _dper == 0.f) dFade = 1;
}

void TTreeScreen::_drawPanels() {
    whiteState();
    plat::setAlpha(koszAlpha);
    plat::drawImage(kosz, koszX, koszy);
    const float off = panelOffset();
    const float wL = static_cast<float>(plat::imageWidth(panelL));
    plat::setAlpha(per);
    plat::drawImage(panelL, off, 0);
    plat::drawImage(panelK, off + wL, 0);
    plat::drawImage(panelOko, off, static_cast<float>(plat::imageHeight(panelL)));
    // Slides from the opposite side: at per 0 its left edge is at 800, off the screen, and at per
    // 1 its right edge touches 800.
    plat::drawImage(panelP, 800.f - slide(1.f - per) * static_cast<float>(plat::imageWidth(panelP)),
                    static_cast<float>(600 - plat::imageHeight(panelP)));
    if (!font) return;
    const int stars = balance();
    font->hSpacing = 0;
    font->align = 1;
    const int x = plat::truncToInt(off + 86);
    // Longer numbers are drawn smaller to fit the same place and moved down to stay level: 950 at
    // full size, 2500 at 0.7, 12000 at 0.5.
    if (stars < 1000) {
        font->MyDrawText(plat::intToText(stars), x, 0);
    } else if (stars < 10000) {
        plat::setScale(0.7f, 0.7f);
        font->MyDrawText(plat::intToText(stars), x, 5);
    } else {
        plat::setScale(0.5f, 0.5f);
        font->MyDrawText(plat::intToText(stars), x, 10);
    }
    plat::setScale(1.f, 1.f);
}

void TTreeScreen::_drawKategorie() {
    plat::setScale(1.f, 1.f);
    const float off = slide(per) * -static_cast<float>(plat::imageWidth(panelL));
    for (std::size_t i = 0; i < kategorie.size() && i < 5; ++i) {
        const TKategoriaRef& k = kategorie[i];
        if (k == pickedCat) continue;
        const float x = static_cast<float>(plat::truncToInt(k->dim.x + off));
        const float y = static_cast<float>(plat::truncToInt(k->dim.y));
        plat::drawImage(inactiveImg[i], x, y);
        if (k == overCat) {
            plat::setBlend(plat::Blend::Light);
            plat::setAlpha(per * 0.3f);
            plat::drawImage(inactiveImg[i], x, y);
            plat::setBlend(plat::Blend::Alpha);
            plat::setAlpha(per);
        }
    }
    // A second pass, so that the active tab lies over its neighbours.
    for (std::size_t i = 0; i < kategorie.size() && i < 5; ++i)
        if (kategorie[i] == pickedCat)
            plat::drawImage(activeImg[i], static_cast<float>(plat::truncToInt(pickedCat->cdim.x + off)),
                            pickedCat->cdim.y);
}

// Where two tabs overlap under the mouse, the later one in the list wins.
void TTreeScreen::_updateKategorie() {
    overCat = nullptr;
    if (!mouse) return;
    const float w = static_cast<float>(plat::imageWidth(inactiveImg[0]));
    const float h = static_cast<float>(plat::imageHeight(inactiveImg[0]));
    for (const auto& k : kategorie)
        if (mouse->inRect(static_cast<float>(plat::truncToInt(k->dim.x)), static_cast<float>(plat::truncToInt(k->dim.y)), w, h))
            overCat = k;
    if (overCat && mouse->leftPressed) pickCategory(overCat);
}

// Goes back to the first product, because the old scroll position may lie past the end of the new
// category's list.
void TTreeScreen::pickCategory(const TKategoriaRef& k) {
    pickedCat = k;
    startowy = 0;
    plat::flushMouse();
    if (mouse) mouse->clear();
}

void TTreeScreen::_updateGui() {
    if (!Gui) return;
    if (auto n = Gui->getItem(U"next")) n->setState(1, canBeNext() ? 1 : 0);
    if (auto p = Gui->getItem(U"prev")) p->setState(1, canBePrev() ? 1 : 0);
    const float wL = static_cast<float>(plat::imageWidth(panelL));
    const float s = slide(per);
    Gui->_listaObiektow.forEach([&](const std::shared_ptr<TGuiObject>& o) {
        // Ids are compared in upper case, so the case used in the layout file does not matter.
        const UString id = plat::upper(o->_id);
        if (id == U"PLAY")
            o->dim.x = 730.f + s * wL;
        else if (id == U"EYE")
            o->dim.x = 45.f - wL * s;
        else
            o->dim.x = 50.f - wL * s;
        // The object's derived measures have to follow the new x before Gui->update runs below.
        o->countDims();
    });
    Gui->update();
}

void TTreeScreen::_controlGUI() {
    const bool allowed = treeTutorialHooks.guiAllowed ? treeTutorialHooks.guiAllowed() : true;
    if (!allowed || !Gui) return;
    if (Gui->clickedItem(U"PLAY"))
        goExit();
    else if (Gui->clickedItem(U"next"))
        goNext();
    else if (Gui->clickedItem(U"prev"))
        goPrev();
    else if (Gui->clickedItem(U"eye"))
        goEye();
}

// Only starts the departure. The panel slides out, _updatePer then starts the fade, and mainLoop
// ends when the screen is dark. The result is set now and returned at that point.
void TTreeScreen::goExit() {
    _dper = 0;
    dKoszPer = 0;
    wynik = U"MAIN-GAME";
    if (treeTutorialHooks.killActive) treeTutorialHooks.killActive();
    if (profileManager) profileManager->save();
}

// Clears the view by hiding the panel and the trash can; the next left click that hits no button
// brings the panel back through _controlMOUSE.
void TTreeScreen::goEye() {
    dHidePer = 0;
    dKoszPer = 0;
}

void TTreeScreen::goNext() { ++startowy; }
void TTreeScreen::goPrev() { --startowy; }

void TTreeScreen::_controlMOUSE() {
    if (!mouse) return;
    if (mouse->rightPressed) {
        dropCarriedProduct();
        dHidePer = 1;
        return;
    }
    // While a product is carried, a left click belongs to _updatePicked and must not bring the
    // panel out.
    if (picked) return;
    if (mouse->leftPressed && Gui && Gui->_clicked.empty() && dHidePer == 0.f) dHidePer = 1;
}

// A product fresh from the shop simply disappears, with no refund, since its price is taken only
// when it is placed. The lifted garland must be hung again before the fields below are cleared,
// because liftedChain is what still refers to it.
void TTreeScreen::dropCarriedProduct() {
    // A garland lifted from the tree was paid for: it goes back where it hung.
    if (picked && przesuwamLancuch == 1 && liftedChain)
        if (TProfile* p = activeProfile()) p->addObject(liftedChain);
    if (picked) {
        chainStep = 0;
        przesuwamLancuch = 0;
        xp = yp = 0;
    }
    liftedChain = nullptr;
    picked = nullptr;
}

// A moved object never left the profile's list, but its coordinates followed the mouse, so
// restoring the saved position is enough. A lifted garland did leave the list and is handled by
// dropCarriedProduct.
void TTreeScreen::putBackCarried() {
    if (!picked && !pickedOb) return;
    dropCarriedProduct();
    if (pickedOb) {
        pickedOb->x = movedFromX;
        pickedOb->y = movedFromY;
        pickedOb = nullptr;
    }
    dHidePer = 1;
}

void TTreeScreen::_controlKEYBOARD() {
    // The key is tested first, so the disk is looked at only after a key press.
    if (plat::keyHit('C') <= 0 || !cheatsFilePresent()) return;
    if (TProfile* p = activeProfile()) p->stars += plat::rand(1, 125);
}

// ---- shop ------------------------------------------------------------------------------------

bool TTreeScreen::canBeNext() {
    if (!pickedCat) return false;
    const int n = static_cast<int>(pickedCat->produkty.size());
    // Six products show at once. With 8 products, scrolling is allowed from positions 0 and 1 and
    // stops at 2, where the last one is visible.
    return n > 4 && startowy + 6 < n;
}

bool TTreeScreen::canBePrev() {
    if (!pickedCat) return false;
    return pickedCat->produkty.size() >= 5 && startowy != 0;
}

bool TTreeScreen::canBeBought(const TElementDataRef& d) { return d && balance() >= d->cena; }

// Returns up to six products from the scroll position on; positions outside the list are skipped,
// so a short list gives fewer.
std::vector<TElementDataRef> TTreeScreen::getVisibleProductsList(const std::vector<TElementDataRef>& list) {
    std::vector<TElementDataRef> out;
    for (int i = startowy; i <= startowy + 5; ++i)
        if (i >= 0 && i < static_cast<int>(list.size())) out.push_back(list[static_cast<std::size_t>(i)]);
    return out;
}

// Only ever shrinks, keeping the proportions. A 120 by 50 picture in a 60 by 40 box gets min(0.5,
// 0.8) = 0.5. The scale stays set for the drawing that follows, so the caller has to reset it
// afterwards.
float TTreeScreen::setProperScale(const plat::PictureRef& img, float boxW, float boxH) {
    const float w = static_cast<float>(plat::imageWidth(img));
    const float h = static_cast<float>(plat::imageHeight(img));
    float s = 1.f;
    if (w > boxW || h > boxH) s = std::min(w > 0 ? boxW / w : 1.f, h > 0 ? boxH / h : 1.f);
    plat::setScale(s, s);
    return s;
}

namespace {
// A product slot shows the picture on its left and the price on the tag painted at its right,
// so neither covers the other. The price's glyphs run from 17 to 35 below the y it is drawn at.
constexpr int kPriceTagW = 26;
// The middle of the glyph span, (17 + 35) / 2, so subtracting it centres the price on the slot's
// y.
constexpr int kPriceGlyphMid = 26;
}  // namespace

void TTreeScreen::_drawProductPicture(const TElementDataRef& d, int x, int y) {
    const float boxW = static_cast<float>(plat::imageWidth(pole) - kPriceTagW);
    const float boxH = static_cast<float>(plat::imageHeight(pole));
    // Moving left by half the tag's width, 13, centres the picture in the space the tag leaves
    // free.
    const float cx = static_cast<float>(x) - kPriceTagW / 2.f;
    if (auto* chain = dynamic_cast<TLancuchData*>(d.get())) {
        // A garland shows a short length of itself, hanging as it will on the tree.
        const float half = boxW / 2.f - 8.f;
        chain->drawMe(cx - half, static_cast<float>(y) - 12.f, cx + half, static_cast<float>(y) - 12.f);
        return;
    }
    setProperScale(d->gfx, boxW, boxH);
    plat::drawImage(d->gfx, cx, static_cast<float>(y));
}

void TTreeScreen::_drawProductPrice(const TElementDataRef& d, int x, int y) {
    if (!font) return;
    font->hSpacing = 0;
    font->align = 1;
    font->MyDrawText(plat::intToText(d->cena), x + plat::imageWidth(pole) / 2 - kPriceTagW / 2 - 1,
                     y - kPriceGlyphMid);
}

void TTreeScreen::_drawSingleProduct(const TElementDataRef& d, int x, int y) {
    plat::setBlend(plat::Blend::Alpha);
    plat::setAlpha(per);
    plat::setColor(255, 255, 255);
    _drawProductPicture(d, x, y);
    // A second, additive pass brightens the product under the mouse.
    if (d == over) {
        plat::setBlend(plat::Blend::Light);
        plat::setAlpha(per * 0.2f);
        _drawProductPicture(d, x, y);
        plat::setAlpha(per);
        plat::setBlend(plat::Blend::Alpha);
    }
    // The picture leaves its own scale behind, which would otherwise shrink the price.
    plat::setScale(1.f, 1.f);
    _drawProductPrice(d, x, y);
}

void TTreeScreen::_drawSingleProduct_unavailable(const TElementDataRef& d, int x, int y) {
    plat::setBlend(plat::Blend::Alpha);
    plat::setAlpha(per * 0.5f);
    plat::setColor(255, 255, 255);
    _drawProductPicture(d, x, y);
    plat::setScale(1.f, 1.f);
    _drawProductPrice(d, x, y);
}

void TTreeScreen::_drawProdukty() {
    if (!pickedCat) return;
    const int x = plat::truncToInt(52 + slide(per) * -static_cast<float>(plat::imageWidth(panelL)));
    const auto list = getVisibleProductsList(pickedCat->produkty);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int y = static_cast<int>(i) * plat::imageHeight(pole) + 125;
        if (canBeBought(list[i]))
            _drawSingleProduct(list[i], x, y);
        else
            _drawSingleProduct_unavailable(list[i], x, y);
    }
    whiteState();
}

void TTreeScreen::_updateProdukty() {
    // The old value is kept so that the hover sound plays once on entering a product and not on
    // every frame.
    const TElementDataRef previous = over;
    over = nullptr;
    if (productsActive != 1 || !pickedCat || picked || pickedOb || !mouse) return;
    const int w = plat::imageWidth(pole), h = plat::imageHeight(pole);
    const auto list = getVisibleProductsList(pickedCat->produkty);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // A product that is too dear never becomes over, so it can be neither highlighted nor
        // picked.
        if (!canBeBought(list[i])) continue;
        const int top = 127 + static_cast<int>(i) * h - h / 2;
        if (mouse->inRect(static_cast<float>(50 - w / 2), static_cast<float>(top), static_cast<float>(w),
                          static_cast<float>(h)))
            over = list[i];
    }
    if (over && mouse->leftPressed) {
        pickProduct(over);
        // Marks the product as new, so that placing it costs its price; pickProduct leaves this
        // flag alone because lifted garlands go through it too.
        przesuwamLancuch = 0;
    }
    if (over && over != previous && globalSnd) globalSnd->overSound();
}

// A garland starts at step 1, waiting for its first end; other kinds need one click and stay at 0.
void TTreeScreen::pickProduct(const TElementDataRef& d) {
    picked = d;
    chainStep = is<TLancuchData>(d) ? 1 : 0;
    plat::flushMouse();
    if (mouse) mouse->clear();
    EVENT_PLAYER_PICKED = 1;
}

void TTreeScreen::BUY(const TElementDataRef& d) {
    if (!d) return;
    // A garland is charged on its second click, when it is really hung, so giving up after the
    // first costs nothing. One lifted from the tree has already been paid for. The caller has made
    // sure that the balance is enough.
    if ((is<TLancuchData>(d) && chainStep == 1) || przesuwamLancuch == 1) return;
    if (TProfile* p = activeProfile()) p->stars -= d->cena;
}

void TTreeScreen::_updatePicked() {
    if (!mouse) return;
    if (picked) {
        // Over the trash can the click is left for _updateKosz, which throws the product away.
        if (dKoszAlpha == 1.f) return;
        dHidePer = 0;
        dKoszPer = 1;
        if (!mouse->leftPressed) return;
        if (!getChoinkaOVer(mouse->x, mouse->y)) return;
        // A reference of its own is needed: the put methods receive the definition by reference
        // and set picked to null while still at work.
        const TElementDataRef d = picked;
        // Has to come before placing, because putLancuch sets chainStep to 0 on the first click
        // and BUY would then charge for a garland that is not hung yet.
        BUY(d);
        if (is<TBombkaData>(d))
            putBombka(d, mouse->x, mouse->y);
        else if (is<TOzdobkaData>(d))
            putOzdobka(d, mouse->x, mouse->y);
        else if (is<TLampkaData>(d))
            putLampka(d, mouse->x, mouse->y);
        else if (is<TDekorData>(d))
            putDekor(d, mouse->x, mouse->y);
        else if (is<TLancuchData>(d))
            putLancuch(d, mouse->x, mouse->y);
        if (globalSnd) globalSnd->playPut();
        EVENT_TREE_PUT = 1;
    } else if (pickedOb) {
        dHidePer = 0;
        dKoszPer = 1;
        if (dKoszAlpha == 1.f) return;
        // The object itself follows the mouse in every frame, which is why its old position was
        // saved when it was lifted. Setting it down costs nothing.
        pickedOb->x = static_cast<float>(mouse->x);
        pickedOb->y = static_cast<float>(mouse->y);
        if (mouse->leftPressed && getChoinkaOVer2(mouse->x, mouse->y)) {
            // The star may be dropped anywhere near the top but is moved to the exact point.
            if (pickedOb->data && pickedOb->data->isTopStar()) {
                pickedOb->x = static_cast<float>(czubekX);
                pickedOb->y = static_cast<float>(czubekY);
            }
            pickedOb = nullptr;
            mouse->leftPressed = 0;
            plat::flushMouse();
            dHidePer = 1;
            if (globalSnd) globalSnd->playPut();
        }
    }
}

namespace {

// Without a profile there is no list to hold the object, and it is dropped.
void hang(const TElementChoinkiRef& o) {
    if (TProfile* p = activeProfile()) p->addObject(o);
}

}  // namespace

void TTreeScreen::endPut() {
    picked = nullptr;
    dHidePer = 1;
    plat::flushMouse();
    if (mouse) mouse->clear();
}

void TTreeScreen::putBombka(const TElementDataRef& d, int x, int y) {
    hang(createBombka(d, x, y));
    generateCreationParticles(x + d->getXAd(), y + d->getYAd(), 15);
    endPut();
}

void TTreeScreen::putOzdobka(const TElementDataRef& d, int x, int y) {
    TProfile* p = activeProfile();
    if (d->isTopStar() && p) {
        // One top star: the one hanging is taken down and its price given back.
        std::vector<TChoinkaItemRef> keep;
        // The new star was already charged by BUY, so changing a star of price 30 for one of price
        // 50 costs 20 in the end. Everything else keeps its order in the list.
        for (auto& o : p->all) {
            auto* oz = dynamic_cast<TOzdobka*>(o.get());
            if (oz && oz->data && oz->data->isTopStar())
                p->stars += oz->data->cena;
            else
                keep.push_back(o);
        }
        p->all = std::move(keep);
    }
    if (d->isTopStar())
        hang(createOzdobka(d, czubekX, czubekY));
    else
        hang(createOzdobka(d, x, y));
    generateCreationParticles(x + d->getXAd(), y + d->getYAd(), 15);
    endPut();
}

void TTreeScreen::putLampka(const TElementDataRef& d, int x, int y) {
    hang(createLampka(d, x, y));
    generateCreationParticles(x, y, 15);
    endPut();
}

void TTreeScreen::putDekor(const TElementDataRef& d, int x, int y) {
    hang(createDekor(d, x, y));
    endPut();
}

void TTreeScreen::putLancuch(const TElementDataRef& d, int x, int y) {
    generateCreationParticles(x, y, 15);
    // The first click only stores the starting point and moves on to step 0, and the garland stays
    // picked. The second click creates it between the stored point and this one and ends the
    // carrying.
    if (chainStep == 1) {
        xp = static_cast<float>(x);
        yp = static_cast<float>(y);
        chainStep = 0;
    } else {
        hang(createLancuch(d, plat::truncToInt(xp), plat::truncToInt(yp), x, y));
        picked = nullptr;
        dHidePer = 1;
        xp = 0;
        yp = 0;
        przesuwamLancuch = 0;
        // The moved garland now hangs as a new object. If the old one were kept here, it would no
        // longer match anything being carried.
        liftedChain = nullptr;
    }
    plat::flushMouse();
    if (mouse) mouse->clear();
}

// Scatters 10 to 25 coloured sparks by a random angle and a distance from 1 to radius, so none
// starts exactly in the centre.
void TTreeScreen::generateCreationParticles(int x, int y, int radius) {
    const int count = plat::rand(10, 25);
    for (int i = 1; i <= count; ++i) {
        const int angle = plat::rand(1, 360);
        const int dist = plat::rand(1, radius);
        const int r = plat::rand(0, 255);
        const int g = plat::rand(0, 255);
        const int b = plat::rand(0, 255);
        const int n = plat::rand(2, 4);
        createLightParticle(n, plat::truncToInt(x + plat::cosD(angle) * dist),
                            plat::truncToInt(y + plat::sinD(angle) * dist), i, createRGB(r, g, b), plat::Blend::Light,
                            particlesList.get());
    }
}

void TTreeScreen::_updateChoinka(bool allowPick) {
    TProfile* p = activeProfile();
    if (!p) return;
    overOb = nullptr;
    for (std::size_t i = 0; i < p->all.size(); ++i) {
        auto o = std::dynamic_pointer_cast<TElementChoinki>(p->all[i]);
        // Each object is updated, and the last one that reports the mouse wins, so later objects
        // in the list come first for picking.
        if (o && o->update()) overOb = o;
    }
    // Cleared after the loop and not before it, so the objects still get their update while
    // something is carried.
    if (picked || pickedOb) overOb = nullptr;
    if (allowPick && overOb && mouse && mouse->leftPressed) {
        pickObjectFromTree(overOb);
        plat::flushMouse();
        mouse->clear();
    }
}

void TTreeScreen::pickObjectFromTree(const std::shared_ptr<TElementChoinki>& o) {
    pickedOb = o;
    if (o) {
        movedFromX = o->x;
        movedFromY = o->y;
    }
    plat::flushMouse();
    if (mouse) mouse->clear();
    przesuwamLancuch = 0;
    // A garland needs both ends chosen anew, so it is taken out of the profile and carried like a
    // product, with the flag that stops a second payment. Other kinds stay in the list and are
    // moved in place.
    if (std::dynamic_pointer_cast<TLancuch>(o)) {
        if (TProfile* p = activeProfile()) p->removeObject(o);
        przesuwamLancuch = 1;
        // Kept so that dropping the garland can hang it again with its old ends.
        liftedChain = o;
        pickProduct(o->data);
        pickedOb = nullptr;
    }
}

void TTreeScreen::_updateKosz() {
    // At koszPer 0 the can stands at 750 + 200 = 950, beyond the 800-wide screen, and at 1 it
    // reaches 750.
    koszX = slide(koszPer) * 200 + dkoszX;
    koszy = dKoszy;
    // Also serves as the signal that the mouse is over the can: other methods compare it with 1,
    // so a different bright value would break those tests.
    dKoszAlpha = koszOver() ? 1.f : 0.5f;
    approach(koszAlpha, dKoszAlpha, 0.01f * delta);
    if (dKoszAlpha == 1.f && mouse && mouse->leftPressed && (picked || pickedOb)) {
        wyrzuc();
        plat::flushKeys();
        mouse->clear();
    }
}

// Gives back the full price, but only for things already paid for: a hung object or a lifted
// garland. A product still on its way from the shop was never charged, so it just vanishes.
void TTreeScreen::wyrzuc() {
    plat::flushMouse();
    if (mouse) mouse->clear();
    TProfile* p = activeProfile();
    if (picked) {
        if (przesuwamLancuch == 1 && p) p->stars += picked->cena;
        picked = nullptr;
        przesuwamLancuch = 0;
        liftedChain = nullptr;
    } else if (pickedOb) {
        if (p) {
            p->removeObject(pickedOb);
            if (pickedOb->data) p->stars += pickedOb->data->cena;
        }
        pickedOb = nullptr;
    }
    if (globalSnd) globalSnd->playPut();
    dHidePer = 1;
}

void TTreeScreen::_drawPicked() {
    if (!picked || !mouse) return;
    whiteState();
    const bool overTrash = dKoszAlpha == 1.f;
    // Things shrink to half over the can. Definitions read actS while they are drawn or queued, so
    // it is set only around that call and returned to 1 straight after.
    if (overTrash) actS = 0.5f;
    if (is<TLancuchData>(picked))
        _drawLancuch();
    else
        picked->drawWithHandle(mouse->x, mouse->y, nullptr, 0.f);
    actS = 1.f;
    whiteState();
    if (getChoinkaOVer(mouse->x, mouse->y) || overTrash) {
        // The star can hang in one place only, so a half-transparent copy shows that place. The
        // handle of the shared picture is changed for this and then restored.
        if (picked->isTopStar() && picked->gfx) {
            const float ohx = plat::handleX(picked->gfx), ohy = plat::handleY(picked->gfx);
            plat::setHandle(picked->gfx, static_cast<float>(picked->hx), static_cast<float>(picked->hy));
            plat::setAlpha(0.5f);
            plat::drawImage(picked->gfx, static_cast<float>(czubekX), static_cast<float>(czubekY));
            plat::setHandle(picked->gfx, ohx, ohy);
        }
    } else {
        plat::drawImage(sign[is<TDekorData>(picked) ? 1 : 0], static_cast<float>(mouse->x + picked->getXAd()),
                        static_cast<float>(mouse->y + picked->getYAd()));
    }
    whiteState();
}

void TTreeScreen::_drawLancuch() {
    if (!picked || !mouse) return;
    // Before the first click a single link follows the mouse; after it the whole curve is shown
    // from the stored point.
    if (chainStep == 1) {
        plat::setScale(picked->scale, picked->scale);
        picked->draw(mouse->x, mouse->y);
    } else if (auto* c = dynamic_cast<TLancuchData*>(picked.get())) {
        c->drawMe(xp, yp, static_cast<float>(mouse->x), static_cast<float>(mouse->y));
    }
}

// ---- tree layers and hit tests ---------------------------------------------------------------

bool TTreeScreen::onPiece(int i, float x, float y) {
    if (i < 0 || i > 4) return false;
    const plat::PictureRef& piece = choinka[static_cast<std::size_t>(i)];
    if (!piece) return false;
    plat::resetCollisions();
    plat::setScale(1.f, 1.f);
    plat::setRotation(0.f);
    plat::collideImage(piece, static_cast<float>(choinkaX[static_cast<std::size_t>(i)]),
                       static_cast<float>(choinkaY[static_cast<std::size_t>(i)]), 0, 1);
    plat::setScale(1.f, 1.f);
    return plat::imagesCollideLayer(pixel, x, y, 0, 1);
}

// Tells whether a click here may place the carried product. Decorations need a y from 490 to 580,
// the star must be within 24 of the top in both directions, and the rest must touch a tree piece.
int TTreeScreen::getChoinkaOVer(int x, int y) {
    if (!picked) return 0;
    if (is<TDekorData>(picked)) return y >= 490 && y <= 580;
    if (picked->isTopStar()) return std::abs(x - czubekX) <= 24 && std::abs(y - czubekY) <= 24;
    plat::setScale(1.f, 1.f);
    // At step 1 the cast still succeeds but no first point is stored yet, so the length is checked
    // at step 0 only.
    if (auto* c = dynamic_cast<const TLancuchData*>(picked.get()); c && chainStep == 0) {
        // Its second point: not more than 100 away, and far enough to show as a garland.
        const float chord = std::hypot(x - xp, y - yp);
        if (chord > 100.f || chord < c->shortestChord()) return 0;
    }
    for (int i = 0; i <= 4; ++i)
        if (onPiece(i, static_cast<float>(x), static_cast<float>(y))) return 1;
    return 0;
}

// The same rule for a moved object. It has no length test because garlands are never carried as
// pickedOb.
int TTreeScreen::getChoinkaOVer2(int x, int y) {
    if (!pickedOb || !pickedOb->data) return 0;
    const TElementDataRef& d = pickedOb->data;
    if (is<TDekorData>(d)) return y >= 490 && y <= 580;
    if (d->isTopStar()) return std::abs(x - czubekX) <= 24 && std::abs(y - czubekY) <= 24;
    plat::setScale(1.f, 1.f);
    for (int i = 0; i <= 4; ++i)
        if (onPiece(i, static_cast<float>(x), static_cast<float>(y))) return 1;
    return 0;
}

int TTreeScreen::koszOver() {
    if (!kosz) return 0;
    plat::resetCollisions();
    plat::setScale(1.f, 1.f);
    plat::setRotation(0.f);
    // Uses the can's position from this frame, so _updateKosz computes koszX and koszy before it
    // calls this.
    plat::collideImage(kosz, static_cast<float>(plat::truncToInt(koszX)), static_cast<float>(plat::truncToInt(koszy)), 0, 1);
    return treeMouseProbe() ? 1 : 0;
}

void TTreeScreen::_drawOzdoby() {
    TProfile* p = activeProfile();
    if (!p) return;
    whiteState();
    for (const auto& item : p->all) {
        auto o = std::dynamic_pointer_cast<TElementChoinki>(item);
        // The moved object is left out here and queued below at the mouse, otherwise it would
        // appear twice.
        if (o && o != pickedOb) o->draw();
    }
    whiteState();
    if (pickedOb && pickedOb->data && mouse) {
        if (dKoszAlpha == 1.f) actS = 0.5f;
        pickedOb->data->drawWithHandle(mouse->x, mouse->y, nullptr, 0.f);
        actS = 1.f;
        whiteState();
    }
}

void TTreeScreen::_drawChoinka() {
    if (!zBuffer) return;
    zBuffer->sortAllLayers();
    // Layer 5 lies behind the whole tree. Then each piece from 4 to 0 is followed by its own
    // ornaments, so a nearer piece covers what hangs on those behind it. Layer 6, with the star
    // and the front decorations, comes last.
    zBuffer->drawLayer(5, 1);
    for (int i = 4; i >= 0; --i) {
        whiteState();
        plat::drawImage(choinka[static_cast<std::size_t>(i)], static_cast<float>(choinkaX[static_cast<std::size_t>(i)]),
                        static_cast<float>(choinkaY[static_cast<std::size_t>(i)]));
        zBuffer->drawLayer(i, 1);
    }
    zBuffer->drawLayer(6, 1);
    whiteState();
    // Garlands draw themselves directly and not through the layers, so they are painted here, over
    // the finished tree.
    if (TProfile* p = activeProfile())
        for (const auto& item : p->all)
            if (auto c = std::dynamic_pointer_cast<TLancuch>(item)) {
                c->draw();
                whiteState();
            }
    // Shows the forbidden sign at the object's centre while it cannot be set down at the mouse.
    if (pickedOb && pickedOb->data && mouse && !getChoinkaOVer2(mouse->x, mouse->y)) {
        whiteState();
        if (dKoszAlpha == 1.f) plat::setScale(0.5f, 0.5f);
        plat::drawImage(sign[is<TDekorData>(pickedOb->data) ? 1 : 0],
                        static_cast<float>(mouse->x + pickedOb->data->getXAd()),
                        static_cast<float>(mouse->y + pickedOb->data->getYAd()));
        plat::setScale(1.f, 1.f);
    }
}

// ---- scene -----------------------------------------------------------------------------------

void TTreeScreen::_drawBack() {
    whiteState();
    plat::drawImage(gfx, 0, 0);
}

void TTreeScreen::_drawSun() {
    if (isNight()) return;
    whiteState();
    plat::setRotation(rot[2]);
    plat::setAlpha(sunA[2]);
    plat::drawImage(sun[2], 370, 70);
    plat::setRotation(rot[1]);
    plat::setAlpha(sunA[1]);
    plat::drawImage(sun[1], 370, 70);
    plat::setRotation(0.f);
    // The disc never drops below 0.7, while the two ray pictures fade out completely.
    plat::setAlpha(0.7f + 0.3f * sunA[0]);
    plat::drawImage(sun[0], 370, 70);
    whiteState();
}

void TTreeScreen::_drawSanta() {
    if (!isNight() || !santa) return;
    whiteState();
    santa->draw();
    whiteState();
}

void TTreeScreen::_updateSmoke() {
    // A puff at most every 50 milliseconds, up to 6 away from the chimney point in each direction
    // so that the smoke does not form a line.
    if (plat::clockDiff(now(), smokeTime) > 0) {
        const int dx = plat::rand(-6, 6);
        const int dy = plat::rand(-6, 6);
        createSmokeParticle(256 + dx, 204 + dy, smokeList.get());
        smokeTime = plat::clockAdd(now(), 50);
    }
    _updateParticles(smokeList.get());
}

void TTreeScreen::_updateEnviroment() {
    _updateSnow();
    _updateSmoke();
    // A new flake at most every 25 milliseconds, starting above the upper edge at y -30.
    if (plat::clockDiff(now(), snowTime) > 0) {
        snowTime = plat::clockAdd(now(), 25);
        const int x = plat::rand(0, 800);
        const int z = plat::rand(25, 100);
        const int end = plat::rand(450, 550);
        createSnowFlake(x, -30, z, end);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        approach(sunA[i], sunDa[i], 0.02f * delta);
        // Each brightness swings between 0 and 1: reaching one end makes the other its new target.
        if (sunA[i] == sunDa[i]) sunDa[i] = sunDa[i] == 0.f ? 1.f : 0.f;
        rot[i] += 0.2f * delta;
        if (rot[i] > 360.f) rot[i] = 360.f - rot[i];
    }
    if (santa) santa->update();
}

// Joins the screen and the tutorial through function objects, so neither calls the other by name
// elsewhere. The links look up the global treeScreen each time they are called and do nothing or
// return false or null while it is missing, so this may run before the screen is created.
void installTreeTutorialHooks() {
    treeTutorialHooks.update = [](TTreeScreen& t) { _updateTutorial(t); };
    treeTutorialHooks.draw = [] { _drawTutorial(); };
    treeTutorialHooks.guiAllowed = [] { return tutorialTreeGuiAllowed(); };
    treeTutorialHooks.killActive = [] { tutorialKillActive(); };
    tutorialTreeLinks.screen = []() -> TEkran* { return treeScreen.get(); };
    tutorialTreeLinks.isTreeScreen = [](TEkran& s) { return dynamic_cast<TTreeScreen*>(&s) != nullptr; };
    tutorialTreeLinks.treePut = [] { return treeScreen && treeScreen->EVENT_TREE_PUT != 0; };
    tutorialTreeLinks.treePicked = [] { return treeScreen && treeScreen->EVENT_PLAYER_PICKED != 0; };
    tutorialTreeLinks.setPlayButtonState = [](int visible, int active) {
        if (treeScreen && treeScreen->Gui)
            if (auto w = treeScreen->Gui->getItem(U"play")) w->setState(visible, active);
    };
    tutorialTreeLinks.setProductsActive = [](int active) {
        if (treeScreen) treeScreen->productsActive = active;
    };
    tutorialTreeLinks.setStartTime = [](int time) {
        if (treeScreen) treeScreen->_startTime = time;
    };
}
