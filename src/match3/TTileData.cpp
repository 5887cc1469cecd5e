// Tile kinds, cell backs, backgrounds, frame pieces and icicles: drawing, lookups and loaders.
#include "match3/TTileData.h"

#include "framework/Folders.h"
#include "framework/TKVTFile.h"
#include "match3/TTile.h"
#include "platform/Draw.h"
#include "platform/Files.h"
#include "platform/System.h"

// Loaders and lookups meet in these globals: each load function turns one data file into shared
// entries, and the getters search the lists by id. The lists are uniquely owned and can be
// replaced whole, so a raw pointer or reference to a list must not be kept across a load. The
// pointers inside the lists are shared, so an entry somebody still holds outlives its list.
std::unique_ptr<plat::ObjList<TTileData>> tilesData = std::make_unique<plat::ObjList<TTileData>>();
std::unique_ptr<plat::ObjList<TTileData>> listaBonusow = std::make_unique<plat::ObjList<TTileData>>();
std::unique_ptr<plat::ObjList<TTileBack>> tilesBacks = std::make_unique<plat::ObjList<TTileBack>>();
std::unique_ptr<plat::ObjList<TBackGround>> backGrounds = std::make_unique<plat::ObjList<TBackGround>>();
// Fixed slots, null until loadRamka and setupSople fill them, so code that indexes these arrays
// has to allow for a null entry.
std::array<std::shared_ptr<TRamka>, 20> ramki;
std::array<std::shared_ptr<TSopel>, 7> sople;
std::vector<int> sizes;
// One strip per size index, shared by all cell backs. loadTilesBacks fills it;
// createTileCatalogues leaves it alone.
std::array<plat::PictureRef, 4> TTileBack::blink;

namespace {
constexpr int kTileFlags = plat::ImgFlag::Filtered | plat::ImgFlag::Mipmapped;

plat::PictureRef loadCentred(const UString& rel) {
    // An empty path has to stop here: once bDir is put in front it would no longer look empty. The
    // result is a null picture, which callers store as it is.
    if (rel.empty()) return nullptr;
    plat::PictureRef p = plat::loadPicture(bDir + rel, kTileFlags);
    // The handle moves to the middle, so the x and y later given to the draw methods mean the
    // centre of a cell, not its corner.
    if (p) plat::midHandle(p);
    return p;
}

plat::PictureRef loadCentredStrip(const UString& rel, int frames) {
    if (rel.empty() || frames < 1) return nullptr;
    plat::PictureRef p = plat::loadStrip(bDir + rel, 42, 42, 0, frames, kTileFlags);
    if (p) plat::midHandle(p);
    return p;
}

// A picture index at or past the picture's cells is clamped to what exists.
int frameFor(const plat::PictureRef& p, int frame) {
    // A one-cell picture turns any positive index into 0, so plain tiles can be drawn with a
    // running frame counter. For a picture of several cells the index passes through unchanged,
    // and the caller keeps it in range.
    if (plat::imageFrames(p) == 1 && frame > 0) return 0;
    return frame;
}

UString num(int v) { return plat::intToText(v); }
}  // namespace

// --- drawing ---------------------------------------------------------------------------------

void TTileData::draw(float x, float y, int size, int frame) {
    if (size < 0 || size > 3) return;
    // Only the colour is reset, for example after drawShadow left it black. Alpha, scale and blend
    // stay as the caller set them.
    plat::setColor(255, 255, 255);
    const plat::PictureRef& p = img[static_cast<std::size_t>(size)];
    plat::drawImage(p, x, y, frameFor(p, frame));
}

void TTileData::drawShadow(float x, float y, int size, int frame, float a) {
    if (size < 0 || size > 3) return;
    plat::setBlend(plat::Blend::Alpha);
    plat::setColor(0, 0, 0);
    // Half of the given alpha: a tile at 1.0 casts a shadow at 0.5, and a fading tile at 0.4 one
    // at 0.2. Blend, black colour and alpha remain set on return.
    plat::setAlpha(a * 0.5f);
    const plat::PictureRef& p = img[static_cast<std::size_t>(size)];
    plat::drawImage(p, x, y, frameFor(p, frame));
}

void TTileBack::draw(float x, float y, int size, float scale) {
    if (size < 0 || size > 3) return;
    // The scale stays in force after the call, so whatever is drawn next must set its own. Colour
    // and alpha come from the caller.
    plat::setScale(scale, scale);
    plat::drawImage(img[static_cast<std::size_t>(size)], x, y, 0);
}

void TTileBack::drawBlink(float x, float y, int size, float scale, int frame) {
    if (size < 0 || size > 3) return;
    plat::setScale(scale, scale);
    // The frame goes through unadjusted; the strips are loaded with 9 cells, so it must run from 0
    // to 8.
    plat::drawImage(blink[static_cast<std::size_t>(size)], x, y, frame);
}

void TBackGround::draw() {
    plat::setColor(255, 255, 255);
    plat::setAlpha(1.f);
    plat::setScale(1.f, 1.f);
    plat::drawImage(img, 0.f, 0.f, 0);
}

void TBackGround::LoadImg() {
    // loadBackGrounds stores just the path, and the picture is read on the first call here. Later
    // calls return at once, but after a failed load img is still null, so the next call tries and
    // notifies again.
    if (img) return;
    img = plat::loadPicture(bDir + url, plat::ImgFlag::Default);
    if (!img) plat::notify(U"NO FILE : " + url);
}

// ax and ay come from the data file and shift the piece from the given point: x = 100 with ax = -4
// draws at 96. The picture is loaded without centring.
void TRamka::draw(int x, int y) { plat::drawImage(img, static_cast<float>(x + ax), static_cast<float>(y + ay), 0); }

void TSopel::draw(int x, int y) { plat::drawImage(img, static_cast<float>(x + ax), static_cast<float>(y + ay), 0); }

// --- lookups ---------------------------------------------------------------------------------

void createTileCatalogues() {
    tilesData = std::make_unique<plat::ObjList<TTileData>>();
    listaBonusow = std::make_unique<plat::ObjList<TTileData>>();
    tilesBacks = std::make_unique<plat::ObjList<TTileBack>>();
    backGrounds = std::make_unique<plat::ObjList<TBackGround>>();
    for (auto& r : ramki) r.reset();
    for (auto& s : sople) s.reset();
    sizes.clear();
}

namespace {
template <class T>
std::shared_ptr<T> firstWithId(plat::ObjList<T>* list, int id) {
    // Entries are searched in list order, so with duplicate ids the one added first wins. A
    // missing list, like an unknown id, gives null.
    if (!list) return nullptr;
    for (const auto& p : list->toVector())
        if (p && p->id == id) return p;
    return nullptr;
}
}  // namespace

TTileDataRef getTileDataById(int id) {
    // Ids split at 100: 100 is looked up among the tiles, 101 among the bonuses. A bonus numbered
    // 100 or lower is reachable through getBonusDataById only.
    return id <= 100 ? firstWithId(tilesData.get(), id) : firstWithId(listaBonusow.get(), id);
}

TTileDataRef getBonusDataById(int id) { return firstWithId(listaBonusow.get(), id); }

TTileBackRef getTileBack(int id) { return firstWithId(tilesBacks.get(), id); }

// The back with id 0 is skipped even if its matches value fits. Among the others the first fit is
// returned, or null if there is none.
TTileBackRef getTileBackByMatches(int n) {
    if (!tilesBacks) return nullptr;
    for (const auto& p : tilesBacks->toVector())
        if (p && p->id != 0 && p->matches == n) return p;
    return nullptr;
}

std::shared_ptr<TBackGround> getBackGroundById(int id) { return firstWithId(backGrounds.get(), id); }

int pointsForPicture(int n) {
    switch (n) {
        case 11: return 10;
        case 12: return 5;
        case 13: return 1;
        case 14: return 3;
        default: return 0;
    }
}

// --- loaders ---------------------------------------------------------------------------------

namespace {
// The picture keys of a tile kind, by size index (64, 50, 42 and 32 pixels).
const UString sizeKeys[4] = {U"img64x64", U"img50x50", U"img42x42", U"img32x32"};
}  // namespace

void loadTiles() {
    tilesData = std::make_unique<plat::ObjList<TTileData>>();
    TKVTFile f = loadKVTFile(bDir + U"data/tiles.dat");
    const int n = kvtCount(f.getFloat(U"tiles::i"));
    for (int k = 1; k <= n; ++k) {
        const UString g = U"tiles::tile" + num(k) + U"::";
        auto t = std::make_shared<TTileData>();
        t->id = f.getInt(g + U"id");
        t->rgb = createRGB(f.getInt(g + U"rgb", 0), f.getInt(g + U"rgb", 1), f.getInt(g + U"rgb", 2));
        for (int s = 0; s < 4; ++s) t->img[static_cast<std::size_t>(s)] = loadCentred(f.getString(g + sizeKeys[s]));
        t->partN = f.getInt(g + U"points");
        // The score is derived from the picture number: a "points" value of 11 is kept as partN
        // and gives punkty 10, while a number outside 11 to 14 gives 0.
        t->punkty = pointsForPicture(t->partN);
        tilesData->addLast(t);
    }
}

void loadTilesBacks() {
    // An existing list is kept and added to, unlike in the other list loaders;
    // createTileCatalogues is what empties it.
    if (!tilesBacks) tilesBacks = std::make_unique<plat::ObjList<TTileBack>>();
    TKVTFile f = loadKVTFile(bDir + U"data/tilebacks.dat");
    // The count key holds the last set index: sets 0 to m.
    const float last = f.getFloat(U"tilesets::i");
    // A negative value becomes -1 so that the loop below reads nothing, whereas m = 0 still reads
    // set0 and m = 3 reads four sets.
    const int m = last < 0.f ? -1 : kvtCount(last);
    for (int k = 0; k <= m; ++k) {
        const UString g = U"tilesets::set" + num(k) + U"::";
        auto b = std::make_shared<TTileBack>();
        b->id = f.getInt(g + U"id");
        b->matches = f.getInt(g + U"match");
        for (int s = 0; s < 4; ++s) b->img[static_cast<std::size_t>(s)] = loadCentred(f.getString(g + U"img" + num(s)));
        tilesBacks->addLast(b);
    }
    for (int s = 0; s < 4; ++s) {
        const auto i = static_cast<std::size_t>(s);
        TTile::lancuch1Img[i] = loadCentred(f.getString(U"tilesets::lancuch1_" + num(s)));
        TTile::lancuch2Img[i] = loadCentred(f.getString(U"tilesets::lancuch2_" + num(s)));
        TTileBack::blink[i] = loadCentredStrip(f.getString(U"tilesets::blink_" + num(s)), 9);
    }
}

void loadBonusy() {
    listaBonusow = std::make_unique<plat::ObjList<TTileData>>();
    TKVTFile f = loadKVTFile(bDir + U"data/bonusy.dat");
    const int n = kvtCount(f.getFloat(U"bonusy::i"));
    for (int k = 1; k <= n; ++k) {
        const UString g = U"bonusy::bonus" + num(k) + U"::";
        auto t = std::make_shared<TTileData>();
        t->id = f.getInt(g + U"id");
        // Must be read before the pictures, since it is the number of cells cut from each strip. A
        // value below 1 leaves all four pictures null.
        t->maxFrames = f.getInt(g + U"frames");
        t->moc = f.getInt(g + U"moc");
        for (int s = 0; s < 4; ++s)
            t->img[static_cast<std::size_t>(s)] = loadCentredStrip(f.getString(g + sizeKeys[s]), t->maxFrames);
        listaBonusow->addLast(t);
    }
}

void loadBackGrounds() {
    backGrounds = std::make_unique<plat::ObjList<TBackGround>>();
    TKVTFile f = loadKVTFile(bDir + U"data/backGrounds.dat");
    const int n = kvtCount(f.getFloat(U"backgrounds::i"));
    for (int k = 1; k <= n; ++k) {
        const UString g = U"backGrounds::back" + num(k) + U"::";
        auto b = std::make_shared<TBackGround>();
        b->id = f.getInt(g + U"id");
        b->url = f.getString(g + U"img");
        backGrounds->addLast(b);
    }
}

void loadRamka() {
    TKVTFile f = loadKVTFile(bDir + U"data/ramka.dat");
    const int n = kvtCount(f.getFloat(U"ramki::i"));
    // Entries beyond the 20 slots are ignored. Keys and ids count from 1 but slots from 0, so
    // ramka1 has id 1 and lands in ramki[0].
    for (int k = 1; k <= n && k <= static_cast<int>(ramki.size()); ++k) {
        const UString g = U"ramki::ramka" + num(k) + U"::";
        auto r = std::make_shared<TRamka>();
        r->id = k;
        const UString path = f.getString(g + U"img");
        if (!path.empty()) r->img = plat::loadPicture(bDir + path, plat::ImgFlag::Default);
        r->ax = f.getInt(g + U"d", 0);
        r->ay = f.getInt(g + U"d", 1);
        ramki[static_cast<std::size_t>(k - 1)] = r;
    }
}

void setupSople() {
    TKVTFile f = loadKVTFile(bDir + U"data/sople.dat");
    // Keys count from 0 here, and all seven slots get an object even when the path is empty; such
    // an entry has a null picture.
    for (int i = 0; i < 7; ++i) {
        const UString g = U"sople::sopel" + num(i) + U"::";
        auto s = std::make_shared<TSopel>();
        const UString path = f.getString(g + U"img");
        if (!path.empty()) s->img = plat::loadPicture(bDir + path, plat::ImgFlag::Default);
        s->ax = f.getInt(g + U"pos", 0);
        s->ay = f.getInt(g + U"pos", 1);
        sople[static_cast<std::size_t>(i)] = s;
    }
}

void loadSizes() {
    // Cleared before the file is read, so a missing file leaves the list empty, not stale.
    sizes.clear();
    auto text = plat::loadText(bDir + U"data/sizes.txt");
    if (!text) return;
    UString piece;
    auto flush = [&] {
        // Several separators in a row reach this with an empty piece, which must not be stored as
        // a number.
        if (!piece.empty()) sizes.push_back(plat::textToInt(piece));
        piece.clear();
    };
    for (char32_t ch : *text) {
        if (ch == U' ' || ch == U'\t' || ch == U'\n' || ch == U'\r')
            flush();
        else
            piece.push_back(ch);
    }
    // Stores the last number when the text ends without whitespace: "8 10" would otherwise yield
    // just 8.
    flush();
}
