// The level editor: a board painted with backs, tiles, chains, tile creators and bonus tiles,
// palettes in a side panel, mirroring, random fill, a match check, and level files opened and
// saved relative to the working folder.
#pragma once

#include <memory>
#include <vector>

#include "screen/TEkran.h"
#include "match3/TLevel.h"
#include "platform/Font.h"
#include "platform/Picture.h"
#include "platform/UString.h"

class TTextEntry;
struct TRGB;

class TEditor : public TEkran {
public:
    // The editor's virtual screen: the board on the left, the palettes and tools right of x 624,
    // the palette titles centred on x 940.
    static constexpr float SCREEN_W = 1080.f;
    static constexpr float SCREEN_H = 600.f;

    plat::PictureRef belka;
    plat::PictureRef panel;
    plat::FontRef font;
    plat::PictureRef clickedImg;
    TLevelRef level;
    // The palette entries under the mouse and selected: a tile or bonus kind, or a back kind.
    TTileDataRef overTd, clickedTd;
    TTileBackRef overTb, clickedTb;
    TTileRef overTile;
    int typ = 0;  // 0 tiles, 1 backs, 2 random tiles, 3 chains, 4 tile creators, 5 bonuses
    UString txtTiles, txtBack;
    float TileW = 0.f, TileH = 0.f;
    float ts = 1.f;
    int panelVisible = 1;

    // A typed path, where the desktop has no file requester: 0 none, 1 open, 2 save.
    int pathMode = 0;
    std::shared_ptr<TTextEntry> pathEntry;
    UString message;  // the last load or save result or refused paint, shown above the bottom caption
    int messageTime = 0;

    TEditor();
    ~TEditor() override;

    void setup() override;
    void draw() override;
    void update() override;

    virtual void _drawBack() {}
    virtual int policzKase();
    virtual void _drawPanel();
    virtual void _drawLevel();
    virtual void _drawTiles();
    virtual void _drawTilesBacks();
    virtual void _drawBonusy();
    virtual void _drawDEBUG();
    virtual void _drawInfo();
    virtual void _updateTiles();
    virtual void _updateTilesBack();
    virtual void _updateRandom();
    virtual void _updateLevel();
    virtual void _updateChaines();
    virtual void _updateTileGenerators();
    virtual void _updateBonusy();
    virtual void _updateVisible();
    virtual void _prepareNewLevel();
    virtual void _prepareSelf();
    virtual void prepare();
    // Runs until "exit" ends the program.
    virtual void mainLoop();
    // One frame of the loop (clear, update, draw, flip, buttons, painting, keys).
    virtual void frame();
    virtual void _controlGUI();
    virtual void _controlEDITION();
    virtual void flipVertical();
    virtual void flipHorizontal();
    virtual void clearTiles();
    virtual void randomizeLevel();
    virtual void setType(int tool);
    // thing: a tile or bonus kind, a back kind, or neither (clears the cell's kind).
    virtual void setTile(TTile* t, const TTileDataRef& kind, const TTileBackRef& back);
    virtual void saveLevel();
    virtual void openLevel();
    virtual void newLevel();
    virtual void clickTile(const TTileDataRef& kind);
    virtual TTileDataRef getRandomTileData();

    // The two file steps once a path is known; false (with a message) when nothing changed.
    bool saveLevelTo(const UString& path);
    bool openLevelFrom(const UString& path);

private:
    void _drawKindPalette(const std::vector<TTileDataRef>& kinds, const std::vector<TTileDataRef>& offered,
                          const TRGB& mark, const UString& title);
    void _startTypedPath(int mode);
    void _updateTypedPath();
    void _drawTypedPath();
    void _say(const UString& text);
    void _mirror(bool leftRight);
};

// A new editor board: rows x cols playable cells inside a ring (10 x 10 when fewer than 8 rows
// are asked), 360 seconds, background 1, laid out at (x, y).
TLevelRef createLevel(int rows, int cols, int x, int y);

// The outlined editor text: "CENTER" centres it on x; with the shadow a black copy at +3, +3.
void _drawSpecText(const UString& text, float x, float y, const TRGB& rgb, const TRGB& outline,
                   const UString& align, float alpha, bool shadow);

extern std::unique_ptr<TEditor> editor;
