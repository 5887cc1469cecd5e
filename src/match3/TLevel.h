// The match-3 board of one level: its grid of cells, the kinds on offer, tile creators, time and
// collected counters; layout, the frame pass and every rule acting on the cells; the level file
// reader and writer.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "framework/TDim.h"
#include "match3/TTile.h"
#include "match3/TTileData.h"
#include "platform/Picture.h"
#include "platform/UString.h"

class TKVTFile;
class TFlyingTile;

// Level entry of a level set; also the base of every board.
class TLevelData {
public:
    UString id;
    UString url;  // level file, relative to the resource folder
    UString typ;
    virtual ~TLevelData() = default;
};

// A list of cells in a fixed order (a match list may hold a cell twice).
using TTileList = std::vector<TTile*>;

class TLevel : public TLevelData, public std::enable_shared_from_this<TLevel> {
public:
    static constexpr int MAX_FIELD = 52;  // cells per side of the grid array

    int id = 0;    // level number (beside the inherited text id)
    UString typ;   // level type, upper case (beside the inherited typ)
    UString musicID;
    int hold = 0;  // 1: the board does not update and nothing is hovered
    std::shared_ptr<TBackGround> backGround;
    int backGroundId = 0;
    int matchType = 0;
    std::vector<std::shared_ptr<TCollect>> collect;
    std::vector<TTileRef> gameField;  // fieldRows x fieldCols entries, row-major; null = no cell
    int fieldRows = MAX_FIELD, fieldCols = MAX_FIELD;
    int rows = 0, cols = 0;
    int size = 2;
    float levelW = 0.f, levelH = 0.f;
    float levelX = 0.f, levelY = 0.f;
    std::vector<TTileDataRef> availableTiles;    // entries may be empty (unknown ids)
    std::vector<TTileDataRef> availableBonuses;
    std::vector<TTileRef> tileCreators;
    TTileRef over;
    TTileRef clicked;
    int czas = 0, maxCzas = 0;  // seconds left, time limit
    int starsCollected = 0, scoreCollected = 0;
    float mX = 0.f, mY = 0.f;
    int win = 0;
    int drawing = 0;
    int endOfLevel = 0;
    int noMatch = 0;
    int shuffle = 0;
    int blinkTime = 0;
    TTileRef startTile;
    float bFrame = 0.f;
    int _blink = 0;
    int rozjasnTime = 0;
    plat::PictureRef back;
    UString imgURL;
    int WWW = 0, screenW = 0, HHH = 0, screenH = 0;

    static float mainX, mainY;        // the point the board is centred on
    static float maxTileW, maxTileH;  // largest tile size
    static float scale;
    static float tileW, tileH;  // cell pitch in pixels
    static std::vector<TTileRef> listaLecacych;

    // Boards are always held by std::shared_ptr (flights keep a weak link to their board).
    TLevel();
    ~TLevel() override;

    // The cell at [r, c], or null outside the grid array or where no cell exists.
    TTile* cell(int r, int c) const {
        if (r < 0 || c < 0 || r >= fieldRows || c >= fieldCols) return nullptr;
        return gameField[static_cast<std::size_t>(r * fieldCols + c)].get();
    }
    TTileRef cellRef(int r, int c) const;
    void setCell(int r, int c, TTileRef t);
    bool inGrid(int r, int c) const { return r >= 0 && c >= 0 && r < rows && c < cols; }

    // Intro, outro, blink, glow.
    virtual void _resetRozjasnienie();
    virtual void _saveMatch3(TKVTFile& f);
    virtual void hideMe();
    virtual void _startBlink();
    virtual void _startDrawing();
    virtual void _startDrawingBack();
    // Writes the level file (an existing file is replaced); false when it cannot be written.
    virtual bool save(const UString& path);
    virtual void eraseTiles(const TTileList& list);
    // Drawing.
    virtual void _drawBack();
    virtual void _drawTilesBack();
    virtual void _drawTilesBlink();
    virtual void _drawTiles();
    virtual void _drawFlyingTiles();
    // Debug overlay no screen draws: per cell the fall test's result and the cell's flight mark.
    virtual void _drawTilesInfo();
    virtual void draw();
    // The editor's drawing: backs and tiles without blinks or flights, then the creator marks.
    virtual void draw_editor();
    virtual void _drawTilesEditorInfo();
    // Rules.
    virtual void swap(TTile* a, TTile* b);
    virtual void zamien(int r1, int c1, int r2, int c2);
    virtual TTile* wylosujTiles(std::vector<TTile*>& list);
    virtual void _shuffleTiles();
    virtual void _matchAll();
    virtual void _updateShuffle();
    // The editor's match search: every cell of some simple match, each once, in grid order;
    // none while a tile still grows or shrinks.
    virtual std::optional<TTileList> _updateTilesMatches_EDITOR();
    virtual int checkTileChain(int row, int col);
    virtual void _updateTilesMatches();
    virtual void _updateTilesWin();
    virtual void _updateTilesEndOfMove(int, int) {}
    virtual void _updateTiles();
    virtual int _updateTilePosition3(int, int) { return 0; }
    virtual int _updateTilePosition4(int, int) { return 0; }
    virtual int _updateTilePosition1(int row, int col);
    virtual int mamKlockaNadSoba(int row, int col);
    virtual int _updateTilePosition2(int row, int col);
    virtual void _updateTilesOver();
    virtual void _updateTilesOverEditor();
    virtual void _updateFlyingTiles();
    virtual void _updateBlink();
    virtual void _updateRozjasnienie();
    virtual void update();
    virtual int _checkTileMatch(TTile* t, int kindId);
    virtual TTileList _checkVerticalMatch(TTile* t);
    virtual TTileList _checkHorizontalMatch(TTile* t);
    virtual TTileList checkMatch(TTile* t);
    virtual TTileList checkSimpleMatch(TTile* t);
    virtual std::shared_ptr<TFlyingTile> moveTile(TTile* source, TTile* target, int check);
    virtual void setTilesSize();
    virtual int wolnyTiles(TTile* t);
    virtual int isBonus(int kindId);
    virtual int czyMoznaSieWpierdolicBokiem1(int row, int col);
    virtual int czyMoznaSieWpierdolicBokiem(int row, int col, int ignored = 0);
    virtual int czyMoznaSieSpierdolicNizej(int row, int col);
    virtual void countMaths(int mx, int my);
    virtual void _countSizes() { size = 2; }
    virtual void _countScale(float, float) { scale = 1.f; }
    virtual void _countLevelDIMS();
    virtual void _countTilesPosition();
    virtual TDim _countSingleTilePosition(TTile* t);
    virtual TTile* getTileWithBonus(int kindId);
    virtual TTileDataRef getRandomTile();
    virtual TTileDataRef getRandomBonus();
    // A new bonus on a random idle tile that stays: never on a cell of the match that earned it
    // nor on one that a bonus now going off will clear.
    virtual void createRandomBonus(const TTileList& earnedBy = {});
    virtual void createBonus(int kindId, const TTileList& earnedBy = {});
    // The cells that the bonuses whose destroy is under way will clear, with those of every bonus
    // they reach in turn (a vanish's picks are drawn only when it fires).
    virtual TTileList _pendingBonusReach();
    virtual void createLancuch();
    virtual void useCrossVertical(int r, int c, int m);
    virtual void useCrossHorizontal(int r, int c, int m);
    virtual void useVanish(int r, int c, int n);
    virtual void useBomb(int r, int c, int m);
    virtual void bombTile(int i, int j, int delay);
    virtual void crossTile(int i, int j, int delay, int type);
    virtual void setMatch(int r1, int c1, int r2, int c2, const UString& dir);
    virtual void _lightUpAll();
    virtual void _lightDownAll();
    virtual TTile* findTileByTileData(const TTileData* kind);

    // Growing and trimming while the editor paints backs: a ring of unplayable cells always
    // surrounds the playable area; at most 20 and at least 6 rows and columns.
    static constexpr int EDITOR_MAX_SIDE = 20;
    static constexpr int EDITOR_MIN_SIDE = 6;
    virtual int _EDITOR_CheckRemovedTile(TTile* t);
    virtual int _EDITOR_CheckRemovedDown(TTile* t);
    virtual int _EDITOR_CheckRemovedUp(TTile* t);
    virtual int _EDITOR_CheckRemovedLeft(TTile* t);
    virtual int _EDITOR_CheckRemovedRight(TTile* t);
    virtual int _EDITOR_CheckAddedTile(TTile* t);
    virtual int _EDITOR_PutParent();
    virtual int _EDITOR_add_Tiles_Left();
    virtual int _EDITOR_add_Tiles_Right();
    virtual int _EDITOR_add_Tiles_Up();
    virtual int _EDITOR_add_Tiles_Down();
    virtual int _EDITOR_remove_Tiles_down();
    virtual int _EDITOR_remove_Tiles_Up();
    virtual int _EDITOR_remove_Tiles_Left();
    virtual int _EDITOR_remove_Tiles_Right();
    // True when the board can grow round this cell if it is given a back: every outer line the
    // cell lies on can still get a new ring beyond it. A back it cannot take would stay on the
    // ring, which the level reader clears.
    bool _EDITOR_canGrowRound(const TTile* t) const;
    // True when every cell of row r (or column c) is empty (back id 0 or no cell).
    bool _EDITOR_rowEmpty(int r) const;
    bool _EDITOR_colEmpty(int c) const;

    // The outer ring is forced unavailable and empty, tile creators outside the board dropped
    // (a board breaking the ring would make the rules look outside the cells in use).
    void enforceRing();

private:
    // The grid becomes newRows x newCols with every kept cell moved by (dr, dc); cells that fall
    // outside are dropped (with their creator entries), new places get empty unplayable cells.
    void _EDITOR_reshape(int newRows, int newCols, int dr, int dc);
    bool hasMoveAt(TTile* t);  // the move search's test of one trial exchange
    TTileList matchAlong(TTile* t, int dr, int dc);
};
using TLevelRef = std::shared_ptr<TLevel>;

// Reads the board keys of an open level file into a board the caller created. A board whose
// rows or columns lie outside 3..52 is refused: a message, and the board stays empty (false).
bool _loadMatch3Level(TKVTFile& f, TLevel& level);
