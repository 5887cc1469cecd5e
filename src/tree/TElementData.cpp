// Ornament definitions: drawing and hit-test writing by kind, the garland curve, the product
// file loaders and the lookups by id.
#include "tree/TElementData.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "framework/Folders.h"
#include "framework/Pixel.h"
#include "framework/TKVTFile.h"
#include "framework/TMouse.h"
#include "framework/TZBuffer.h"
#include "platform/Collision.h"
#include "platform/Draw.h"
#include "tree/TTreeScreen.h"

// Turns product files into shared ornament definitions and puts their pictures on the screen. The
// loaders give the same objects to their caller and to one global list per kind, and the lookups
// by id search those lists, so a kind must be loaded before its lookup can find anything. Drawing
// mostly queues pictures into zBuffer under a layer number taken from the tree piece below the
// point, while garlands draw their links at once. Hit tests write pictures into collision layer 1
// and then probe it with a single pixel at the mouse.
std::vector<TElementDataRef> listaBombek, listaOzdobek, listaLampek, listaLancuchow, listaDekorow;
plat::PictureRef TKategoria::podklad;

namespace {

// Falls back to 1 while there is no tree screen. The value is read at the moment of the call, so a
// caller that changes actS for one picture must set it back after queueing that picture.
float zoom() { return treeScreen ? treeScreen->actS : 1.f; }

bool onPiece(int i, float x, float y) { return treeScreen && treeScreen->onPiece(i, x, y); }

}  // namespace

// Leaves the drawing scale at 1 even when there is no mouse, so a caller working with scaled
// pictures must set its scale again after each probe. Clearing old pictures out of the layer is
// also left to the caller.
bool treeMouseProbe() {
    plat::setScale(1.f, 1.f);
    if (!mouse) return false;
    return plat::imagesCollideLayer(pixel, static_cast<float>(mouse->x), static_cast<float>(mouse->y), 0, 1);
}

// A row weighs 800, so y decides before x as long as x stays within 0 to 799: (100, 50) gives
// 40100 and (0, 51) gives 40800.
int treeZHint(int x, int y) {
    // Saved trees may hold any coordinates; the key must not overflow.
    const long long z = static_cast<long long>(x) + static_cast<long long>(y) * 800;
    return static_cast<int>(std::clamp<long long>(z, -2000000000LL, 2000000000LL));
}

// ---- TElementData ----------------------------------------------------------------------------

void TElementData::draw(int x, int y) { plat::drawImage(gfx, static_cast<float>(x), static_cast<float>(y)); }

// Tries the pieces from 4 down to 1, then 0, and takes the first one that covers the point. Where
// pieces 4 and 3 overlap the result is 4, and piece 3 is later painted over the ornament. A point
// off the tree gets 4. Lights skip the test and take layer 0, which is drawn after all five
// pieces.
int TElementData::obliczWarstwe(int x, int y) {
    if (dynamic_cast<const TLampkaData*>(this)) return 0;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    for (int i = 4; i >= 1; --i)
        if (onPiece(i, fx, fy)) return i;
    return onPiece(0, fx, fy) ? 0 : 4;
}

float TElementData::scaleAt(int) const { return scale; }

// The layer is worked out before the null checks, so the caller gets a usable layer even when the
// picture or the buffer is missing. The star is moved to layer 6, which is painted after the whole
// tree.
int TElementData::drawWithHandle(int x, int y, const TRGB* colour, float rotation) {
    int layer = obliczWarstwe(x, y);
    if (isTopStar()) layer = 6;
    if (!gfx || !zBuffer) return layer;
    const TRGB c = colour ? *colour : TRGB();
    const float s = scaleAt(y) * zoom();
    zBuffer->addImage(layer, gfx, treeZHint(x, y), x, y, hx, hy, 0, 1.f, c.r, c.g, c.b, rotation, s, s, -1);
    return layer;
}

// Does not clear the layer first, so pictures written earlier still count. The scale also stays
// changed on return.
void TElementData::collideWithHandle(int x, int y) {
    if (!gfx) return;
    const float s = scaleAt(y) * zoom();
    plat::setScale(s, s);
    plat::setRotation(0.f);
    // The picture is shared by every ornament of this definition, so its own handle is saved here
    // and put back after the write.
    const float ohx = plat::handleX(gfx), ohy = plat::handleY(gfx);
    plat::setHandle(gfx, static_cast<float>(hx), static_cast<float>(hy));
    plat::collideImage(gfx, static_cast<float>(x), static_cast<float>(y), 0, 1);
    plat::setHandle(gfx, ohx, ohy);
}

// Half the drawn width minus the scaled hanging point. With a width of 40, scale 0.5, zoom 1 and
// hx 4 this is 10 - 2 = 8, so the centre lies 8 to the right of the placing point.
int TElementData::getXAd() {
    const int half = plat::truncToInt(plat::imageWidth(gfx) * scale * zoom() * 0.5);
    return plat::truncToInt(half - hx * scale);
}

int TElementData::getYAd() {
    const int half = plat::truncToInt(plat::imageHeight(gfx) * scale * zoom() * 0.5);
    return plat::truncToInt(half - hy * scale);
}

int TElementData::getCenterX() {
    return getXAd() + plat::truncToInt(plat::imageWidth(gfx) * scale * zoom() * 0.5);
}

int TElementData::getCenterY() {
    return getYAd() + plat::truncToInt(plat::imageHeight(gfx) * scale * zoom() * 0.5);
}

// ---- kinds -----------------------------------------------------------------------------------

void TLampkaData::drawLight(int x, int y, float alpha, int layer) {
    if (!light || !zBuffer) return;
    const float s = scale, z = zoom();
    const int gx = plat::truncToInt(x - hx * s * z + lightHX * s);
    const int gy = plat::truncToInt(y - hy * s * z + lightHy * s);
    auto it = zBuffer->addImage(layer, light, treeZHint(gx, gy), gx, gy, plat::truncToInt(plat::handleX(light)),
                                plat::truncToInt(plat::handleY(light)), 0, alpha, 255, 255, 255, 0.f, s * z,
                                s * z, -1);
    // The blend mode is set on the queued item because the picture is painted later, when the
    // current drawing state may be different.
    if (it) it->bb = plat::Blend::Light;
}

// From (0, 0) to (100, 0) the control point is (50, 70). The curve itself passes halfway between
// chord and control point, so its lowest link hangs at y 35.
TDim TLancuchData::getMPointDims(float x1, float y1, float x2, float y2) {
    const float L = std::hypot(x2 - x1, y2 - y1);
    TDim d;
    d.x = static_cast<float>(plat::truncToInt(x1 + (x2 - x1) / 2));
    d.y = static_cast<float>(plat::truncToInt(y1 + (y2 - y1) / 2 + 0.7f * L));
    return d;
}

std::vector<std::pair<float, float>> TLancuchData::linkPoints(float x1, float y1, float x2, float y2) {
    std::vector<std::pair<float, float>> pts;
    const float L = std::hypot(x2 - x1, y2 - y1);
    // For a chord of 100 the step is 0.07, which gives 16 points with both ends included. A zero
    // chord gets a step of 7, so the loop ends after its first pass with two points on the same
    // spot.
    const float step = L > 0 ? 7.f / L : 7.f;
    const TDim c = getMPointDims(x1, y1, x2, y2);
    auto at = [&](float t) {
        const float u = 1 - t;
        pts.emplace_back(u * u * x1 + 2 * t * u * c.x + t * t * x2, u * u * y1 + 2 * t * u * c.y + t * t * y2);
    };
    at(0.f);
    // A chord longer than 7000 yields just its first point, which bounds the loop for wild
    // coordinates.
    if (!(step >= 0.001f)) return pts;
    for (long k = 1;; ++k) {
        // Multiplying by k keeps rounding errors from adding up, and the clamp to 1 puts the last
        // link exactly on the end point.
        const float t = std::min(1.f, static_cast<float>(k) * step);
        at(t);
        if (t >= 1.f) break;
    }
    return pts;
}

float TLancuchData::shortestChord() const {
    const float across = static_cast<float>(std::max(plat::imageWidth(gfx), plat::imageHeight(gfx)));
    return std::max(1.f, across * std::fabs(scale));
}

void TLancuchData::drawMe(float x1, float y1, float x2, float y2) {
    if (!gfx) return;
    const float s = scale * zoom();
    plat::setScale(s, s);
    for (const auto& [px, py] : linkPoints(x1, y1, x2, y2)) plat::drawImage(gfx, px, py);
}

int TLancuchData::checkOver(float x1, float y1, float x2, float y2) {
    if (!gfx || !mouse) return 0;
    const float s = scale * zoom();
    // A link farther from the mouse than its picture reaches cannot be hit.
    const float reach = (std::hypot(static_cast<float>(plat::imageWidth(gfx)), static_cast<float>(plat::imageHeight(gfx))) + 2) *
                        std::max(1.f, std::fabs(s));
    for (const auto& [px, py] : linkPoints(x1, y1, x2, y2)) {
        if (std::fabs(px - mouse->x) > reach || std::fabs(py - mouse->y) > reach) continue;
        // Set again for every link, because the probe below resets the scale to 1.
        plat::setScale(s, s);
        plat::resetCollisions();
        plat::collideImage(gfx, px, py, 0, 1);
        if (treeMouseProbe()) return 1;
    }
    plat::setScale(1.f, 1.f);
    return 0;
}

// Layer 5 is painted before the tree and layer 6 after it, so a decoration standing at y 520 or
// higher up the screen is hidden by the branches.
int TDekorData::obliczWarstwe(int, int y) { return y <= 520 ? 5 : 6; }

float TDekorData::scaleAt(int y) const {
    // Grows evenly with y: 0.6 at 480, 0.8 at 530 and 1 at 580. Outside that band the scale is 1,
    // and the scale read from the file is not used here.
    if (y >= 480 && y <= 580) return 0.6f + 0.4f * static_cast<float>(std::abs(y - 480)) / 100.f;
    return 1.f;
}

int TDekorData::drawWithHandle(int x, int y, const TRGB* colour, float rotation) {
    const int layer = obliczWarstwe(x, y);
    if (!gfx || !zBuffer) return layer;
    const TRGB c = colour ? *colour : TRGB();
    const float s = scaleAt(y) * zoom();
    zBuffer->addImage(layer, gfx, treeZHint(x, y), x, y, hx, hy, 0, 1.f, c.r, c.g, c.b, rotation, s, s, -1);
    return layer;
}

void TKategoria::_drawZakladka(float x, float y, float alpha) {
    if (!treeScreen || treeScreen->overCat.get() != this || !podklad) return;
    plat::setBlend(plat::Blend::Light);
    plat::setAlpha(0.3f * alpha);
    plat::drawImage(podklad, x, y);
    plat::setBlend(plat::Blend::Alpha);
}

// ---- loaders ---------------------------------------------------------------------------------

namespace {

// Reads groups numbered from 1, with keys such as "bombki::obj1::id". A picture that fails to load
// leaves a null gfx and the definition is still listed, so drawing code has to check for it.
template <class T>
std::vector<TElementDataRef> loadKind(const UString& file, const UString& g, const UString& typ,
                                      std::vector<TElementDataRef>& global) {
    std::vector<TElementDataRef> out;
    TKVTFile f = loadKVTFile(bDir + file);
    // A damaged count cannot name more definitions than the file holds.
    const int m = std::min(kvtCount(f.getFloat(g + U"::i")), f.groupsIn(g));
    for (int n = 1; n <= m; ++n) {
        const UString k = g + U"::obj" + plat::intToText(n) + U"::";
        auto d = std::make_shared<T>();
        d->id = f.getInt(k + U"id");
        d->gfx = plat::loadPicture(bDir + f.getString(k + U"gfx"), plat::ImgFlag::Filtered);
        if (d->gfx) plat::midHandle(d->gfx);
        d->typ = typ;
        // Garlands keep hx and hy at 0: their links are drawn around the picture's centre, set by
        // midHandle above.
        if constexpr (!std::is_same_v<T, TLancuchData>) {
            d->hx = f.getInt(k + U"handle", 0);
            d->hy = f.getInt(k + U"handle", 1);
        }
        d->tytul = f.getString(k + U"tytul");
        d->opis = f.getString(k + U"opis");
        d->cena = f.getInt(k + U"cena");
        d->scale = f.getFloat(k + U"s");
        if constexpr (std::is_same_v<T, TLampkaData>) {
            d->light = plat::loadPicture(bDir + f.getString(k + U"light"));
            if (d->light) plat::midHandle(d->light);
            d->lightHX = f.getInt(k + U"lightHandle", 0);
            d->lightHy = f.getInt(k + U"lightHandle", 1);
        }
        out.push_back(d);
        // Both lists hold the same object, so comparing pointers works across them. Loading a kind
        // twice appends a second set, and the lookups keep returning the first.
        global.push_back(d);
    }
    return out;
}

TElementDataRef firstWithId(const std::vector<TElementDataRef>& list, int id) {
    for (const auto& d : list)
        if (d && d->id == id) return d;
    return nullptr;
}

}  // namespace

std::vector<TElementDataRef> loadBombki() {
    return loadKind<TBombkaData>(U"data/elementy_bombki.dat", U"bombki", U"BOMBKA", listaBombek);
}
std::vector<TElementDataRef> LoadOzdobki() {
    return loadKind<TOzdobkaData>(U"data/elementy_ozdobki.dat", U"ozdobki", U"OZDOBA", listaOzdobek);
}
std::vector<TElementDataRef> loadLampki() {
    return loadKind<TLampkaData>(U"data/elementy_lampki.dat", U"lampki", U"LAMPKA", listaLampek);
}
std::vector<TElementDataRef> loadLancuchy() {
    return loadKind<TLancuchData>(U"data/elementy_lancuchy.dat", U"lancuchy", U"LANCUCH", listaLancuchow);
}
std::vector<TElementDataRef> loadDekoracje() {
    return loadKind<TDekorData>(U"data/elementy_dekoracje.dat", U"dekoracje", U"DEKOR", listaDekorow);
}

std::vector<TElementDataRef> loadProductsFor(int categoryId) {
    switch (categoryId) {
        case 1: return loadBombki();
        case 2: return LoadOzdobki();
        case 3: return loadLampki();
        case 4: return loadLancuchy();
        case 5: return loadDekoracje();
        default: return {};
    }
}

TElementDataRef getBombkaDataById(int id) { return firstWithId(listaBombek, id); }
TElementDataRef getOzdobkaDataById(int id) { return firstWithId(listaOzdobek, id); }
TElementDataRef getLampkaDataById(int id) { return firstWithId(listaLampek, id); }
TElementDataRef getLancuchDataById(int id) { return firstWithId(listaLancuchow, id); }
TElementDataRef getDekorDataById(int id) { return firstWithId(listaDekorow, id); }

// The words must match those the loaders store in typ, letter for letter, since the comparison is
// case-sensitive.
TElementDataRef getElementDataByTyp(const UString& typ, int id) {
    if (typ == U"BOMBKA") return getBombkaDataById(id);
    if (typ == U"OZDOBA") return getOzdobkaDataById(id);
    if (typ == U"LAMPKA") return getLampkaDataById(id);
    if (typ == U"LANCUCH") return getLancuchDataById(id);
    if (typ == U"DEKOR") return getDekorDataById(id);
    return nullptr;
}
