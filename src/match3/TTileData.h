// Tile kinds, cell-back kinds, backgrounds, frame pieces and icicles: the catalogues every board
// is built from, their lookups by id and their loaders.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "framework/TDim.h"
#include "platform/ObjList.h"
#include "platform/Picture.h"
#include "platform/UString.h"

// One tile kind: ids 1 to 99 are ordinary kinds, 101 and up bonus kinds.
class TTileData {
public:
    int id = 0;
    std::array<plat::PictureRef, 4> img;  // per size index (64, 50, 42, 32 pixels)
    UString imgUrl;
    std::shared_ptr<TRGB> rgb;  // colour of the destroy sparks; none for bonus kinds
    int maxFrames = 0;          // frames of a bonus kind's strips
    int punkty = 0;             // points paid when a tile of the kind is destroyed
    int partN = 0;              // particle picture of the points shown
    int moc = 0;                // bonus power

    virtual ~TTileData() = default;
    virtual void draw(float x, float y, int size, int frame);
    virtual void drawShadow(float x, float y, int size, int frame, float alpha);
};
using TTileDataRef = std::shared_ptr<TTileData>;

// One cell-back kind: id 0 no back, 1 a plain cell, 2 and up plates.
class TTileBack {
public:
    int id = 0;
    std::array<plat::PictureRef, 4> img;
    int matches = 0;  // plate layers

    static std::array<plat::PictureRef, 4> blink;  // 9-frame blink strips per size index

    virtual ~TTileBack() = default;
    virtual void draw(float x, float y, int size, float scale);
    virtual void drawBlink(float x, float y, int size, float scale, int frame);
};
using TTileBackRef = std::shared_ptr<TTileBack>;

class TBackGround {
public:
    int id = 0;
    plat::PictureRef img;  // loaded on first use
    UString url;           // below the resource folder

    virtual ~TBackGround() = default;
    virtual void draw();
    virtual void LoadImg();
};

// One piece of the frame drawn round the playable area.
class TRamka {
public:
    int id = 0;
    plat::PictureRef img;
    int ax = 0, ay = 0;

    virtual ~TRamka() = default;
    virtual void draw(int x, int y);
};

// One icicle hanging under the board's bottom edge.
class TSopel {
public:
    plat::PictureRef img;
    int ax = 0, ay = 0;

    virtual ~TSopel() = default;
    virtual void draw(int x, int y);
};

extern std::unique_ptr<plat::ObjList<TTileData>> tilesData;     // ordinary kinds, file order
extern std::unique_ptr<plat::ObjList<TTileData>> listaBonusow;  // bonus kinds, file order
extern std::unique_ptr<plat::ObjList<TTileBack>> tilesBacks;
extern std::unique_ptr<plat::ObjList<TBackGround>> backGrounds;
extern std::array<std::shared_ptr<TRamka>, 20> ramki;
extern std::array<std::shared_ptr<TSopel>, 7> sople;
extern std::vector<int> sizes;

// Creates the empty catalogues (start-up); the loaders fill them.
void createTileCatalogues();

TTileDataRef getTileDataById(int id);
TTileDataRef getBonusDataById(int id);
TTileBackRef getTileBack(int id);
// The first back kind with an id other than 0 whose plate layers equal n.
TTileBackRef getTileBackByMatches(int n);
std::shared_ptr<TBackGround> getBackGroundById(int id);

// Points paid by a kind whose points picture is n.
int pointsForPicture(int n);

void loadTiles();
void loadTilesBacks();
void loadBonusy();
void loadBackGrounds();
void loadRamka();
void setupSople();
void loadSizes();
