// The ornament catalogue: what the shop sells (definitions of five kinds with picture, price,
// scale and hanging point), the categories with their tabs, the product file loaders and the
// lookups by id used when a saved tree is rebuilt.
#pragma once

#include <memory>
#include <vector>

#include "framework/TDim.h"
#include "platform/ObjList.h"
#include "platform/Picture.h"
#include "platform/UString.h"

// The description that marks the tree-top star (exact case).
inline const UString kTopStarOpis = U"GWIAZDA";

class TElementData {
public:
    UString typ;  // "BOMBKA", "OZDOBA", "LAMPKA", "LANCUCH" or "DEKOR"
    int id = 0;   // unique within its kind (the lookups take the first match)
    UString tytul;
    UString opis;
    int cena = 0;  // price in stars
    float scale = 0.f;
    int hx = 0, hy = 0;  // the picture's pixel put on the clicked point
    plat::PictureRef gfx;

    virtual ~TElementData() = default;

    // Draws the picture at (x, y) with the current drawing state.
    virtual void draw(int x, int y);
    // The tree layer of a point.
    virtual int obliczWarstwe(int x, int y);
    // Queues the picture into its layer of the layered drawing; returns the layer.
    virtual int drawWithHandle(int x, int y, const TRGB* colour, float rotation);
    // Writes the picture, unrotated, into collision layer 1.
    virtual void collideWithHandle(int x, int y);
    virtual void update(int, int) {}
    // Offset from the placing point to the picture's centre.
    virtual int getXAd();
    virtual int getYAd();
    virtual int getCenterX();
    virtual int getCenterY();

    bool isTopStar() const { return opis == kTopStarOpis; }
    // The drawing scale of this definition at y (decorations shrink toward the back).
    virtual float scaleAt(int y) const;
};
using TElementDataRef = std::shared_ptr<TElementData>;

class TBombkaData : public TElementData {};
class TOzdobkaData : public TElementData {};

class TLampkaData : public TElementData {
public:
    plat::PictureRef light;  // glow, drawn additively
    int lightHX = 0, lightHy = 0;

    // Queues the glow into the light's layer at the given brightness.
    virtual void drawLight(int x, int y, float alpha, int layer);
};

// A garland: its picture is one link, drawn along a sagging curve between two points.
class TLancuchData : public TElementData {
public:
    virtual void drawMe(float x1, float y1, float x2, float y2);
    // 1 when the mouse is over one of the links.
    virtual int checkOver(float x1, float y1, float x2, float y2);
    // The curve's control point: the midpoint lowered by 0.7 times the chord.
    virtual TDim getMPointDims(float x1, float y1, float x2, float y2);
    // The links' points, about 7 units apart along the chord.
    std::vector<std::pair<float, float>> linkPoints(float x1, float y1, float x2, float y2);
    // The shortest chord that shows as a garland: its end links no longer lie on one another
    // (one link across, at least 1). A shorter one reads as a single bead.
    float shortestChord() const;
};

class TDekorData : public TElementData {
public:
    int obliczWarstwe(int x, int y) override;
    int drawWithHandle(int x, int y, const TRGB* colour, float rotation) override;
    float scaleAt(int y) const override;
};

// One shop category: its tab positions and products.
class TKategoria {
public:
    std::vector<TElementDataRef> produkty;
    int id = 0;
    plat::PictureRef gfx;  // loaded from the path named by the id's text; nothing draws it
    UString tytul;
    UString opis;
    TDim dim;   // inactive tab (x, y)
    TDim cdim;  // active tab (x, y)

    static plat::PictureRef podklad;  // never loaded

    virtual ~TKategoria() = default;
    virtual void _drawZakladka(float x, float y, float alpha);
};
using TKategoriaRef = std::shared_ptr<TKategoria>;

// The global catalogue, one list per kind, in load order.
extern std::vector<TElementDataRef> listaBombek, listaOzdobek, listaLampek, listaLancuchow, listaDekorow;

// Each reads its product file, returns its definitions in file order and appends them to its
// kind's global list.
std::vector<TElementDataRef> loadBombki();
std::vector<TElementDataRef> LoadOzdobki();
std::vector<TElementDataRef> loadLampki();
std::vector<TElementDataRef> loadLancuchy();
std::vector<TElementDataRef> loadDekoracje();
// The products of a category id (1..5); any other id: none.
std::vector<TElementDataRef> loadProductsFor(int categoryId);

// The first definition of the kind with that id, or none.
TElementDataRef getBombkaDataById(int id);
TElementDataRef getOzdobkaDataById(int id);
TElementDataRef getLampkaDataById(int id);
TElementDataRef getLancuchDataById(int id);
TElementDataRef getDekorDataById(int id);
// By type word (upper case); none for an unknown word.
TElementDataRef getElementDataByTyp(const UString& typ, int id);

// The layered drawing's z hint of a tree point (x + y * 800), kept in the int range.
int treeZHint(int x, int y);
// Sets the drawing scale to 1 and tests the one-pixel probe at the mouse against collision
// layer 1.
bool treeMouseProbe();

// Most categories the shop has tabs for; the category file's extra ones are dropped.
inline constexpr int kMaxKategorie = 5;
