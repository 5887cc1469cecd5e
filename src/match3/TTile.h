// One cell of a match-3 board together with the tile resting in it, and its animation states.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <memory>
#include <vector>

#include "framework/TDim.h"
#include "match3/TTileData.h"
#include "platform/UString.h"

class TLevel;
class TFlyingTile;

// States are stored upper case and compared upper-cased: a state written in lower case from
// outside still matches. The literal is upper case; its length is known at compile time.
template <std::size_t N>
inline bool tileStateIs(const UString& s, const char32_t (&lit)[N]) {
    if (s.size() != N - 1) return false;
    for (std::size_t i = 0; i + 1 < N; ++i) {
        char32_t ch = s[i];
        if (ch >= U'a' && ch <= U'z') ch -= 32;
        if (ch != lit[i]) return false;
    }
    return true;
}
// The exact, case-sensitive test the rules make where a state must be "exactly" a value.
template <std::size_t N>
inline bool tileStateExactly(const UString& s, const char32_t (&lit)[N]) {
    return s.size() == N - 1 && std::char_traits<char32_t>::compare(s.data(), lit, N - 1) == 0;
}

class TTile : public std::enable_shared_from_this<TTile> {
public:
    // The board owning this cell. Weak: a cell kept past its board (by a reference held across a
    // level change) finds no board instead of a freed one.
    std::weak_ptr<TLevel> _parent;
    TTileDataRef td;            // kind of the tile in the cell; none for an empty cell
    TTileBackRef tileBack;
    int bonus = 0;
    int available = 0;
    int hide = 0;
    float backAlpha = 1.f, dBackAlpha = 0.f;
    int size = 0;
    std::shared_ptr<TFlyingTile> _flyingTile;  // the flight carrying this cell's tile away
    int _zajete = 0;                           // resting: a tile rests here or is on its way
    int _lancuch = 0;                          // chains on the cell
    float r = 0.f, c = 0.f;
    float x = 0.f, y = 0.f;
    float constX = 0.f, constY = 0.f;
    float alpha = 1.f;
    float constS = 0.f;
    float dAlpha = 0.f;
    float s = 1.f, ds = 1.f;
    float backS = 0.f, dBackS = 0.f;
    UString state;  // upper case; "" is idle
    float x1 = 0.f, y1 = 0.f, w = 0.f, h = 0.f, x2 = 0.f, y2 = 0.f;
    int _isClicked = 0, _isOver = 0;
    float rozA = 0.f, drozA = 0.f;
    int _rozjasnienie = 0;
    float ax = 0.f, ay = 0.f;
    int matches = 0;  // plate layers left
    TTileBackRef _lastTileBack;
    float move = 0.f, dmove = 1.f;
    float backR = 0.f;
    int rotateMe = 0;
    float kierunek = 0.f;
    int drawingTime = 0;
    float overR = 0.f, overA = 0.f;
    TTileDataRef changingTo;
    float changingP = 0.f;
    int usesBonus = 0;
    float frame = 0.f;
    int time = 0;
    int destroyType = 0;
    int isMoving = 0;
    int _blink = 0;
    int blinkTime = 0;
    float blinkFrame = 0.f;
    int _rozjasnTime = 0;
    float vy = 0.f;
    int _byloRozpoczecie = 0;

    static std::array<plat::PictureRef, 4> lancuch1Img;  // one-chain overlay per size index
    static std::array<plat::PictureRef, 4> lancuch2Img;  // two-chain overlay per size index
    static float _alphaL;

    TTile();
    virtual ~TTile() = default;

    int row() const { return static_cast<int>(r); }
    int col() const { return static_cast<int>(c); }
    int kindId() const;  // 0 for an empty cell

    virtual int _pustoPoPrzekatnejWGore();
    // Destroy sparks (defined with the other tile particle makers).
    virtual void particles_simple();
    virtual void particles_horizontal();
    virtual void particles_vertical();
    virtual void particles_bomb();
    virtual void generateDestroyParticles();
    virtual void setDestroyType(int type) { destroyType = type; }
    virtual void _updateExist();
    virtual int _updateOver();
    virtual int _updateOverEditor();
    virtual void _updateScale();
    virtual void _updateClicked();
    virtual void _updatePoswiata();
    virtual void _update_STATE_Destroy();
    virtual void _update_STATE_Draw();
    virtual void _update_STATE_Draw_back();
    virtual void _update_STATE_Change();
    virtual void _update_STATE_Change2();
    virtual void _update_STATE_WaitForDestroy();
    virtual void _update_STATE_Bombing();
    virtual void _update_STATE_Vanish();
    virtual void _update_STATE_CrossFire();
    virtual void _update_STATE_Rising();
    virtual void _updateFrames();
    virtual void _updateState();
    virtual void _updateBlink();
    virtual void _updateRozjasnienie();
    virtual void update() {}
    // Drawing.
    virtual void draw();
    virtual void _drawShadowOfTile();  // the kind at half alpha (not used by the board)
    virtual void _drawShadow(float wobble);
    virtual void _drawLancuch();
    virtual void _draw_changing(float wobble);
    // Debug overlays no screen draws: the milliseconds left on the state timer; "R" while a
    // flight carries the tile.
    virtual void _drawStateInfo();
    virtual void _drawSpecInfo();
    virtual void _drawBackRozjasnienie();
    virtual void _drawBack();
    virtual void _drawBlink();
    virtual void _drawNormal();
    virtual void _drawKind(float wobble);
    virtual void _drawBack_end();
    virtual void _drawTileBack_end();
    // Rules.
    virtual void destroy(int delay);
    virtual void startBlink();
    virtual void startDrawing1(int delay);
    virtual void startDrawing2(int delay);
    virtual void startDrawingBack(int delay);
    virtual void startDrawingBack1(int delay);
    virtual std::vector<TDim> get3on3golddimsTab();
    virtual std::vector<TDim> get3on3dimsTab();
    virtual float getTileWidth();
    virtual float getTileHeight();
    virtual void changeMeTo(const TTileDataRef& kind);
    virtual void changeMeTo2(const TTileDataRef& kind);
    virtual int canBeMoved() { return state.empty() ? 1 : 0; }
    virtual void moveMe() { isMoving = 1; }
    virtual void stopMovingMe();
    virtual void clickMe();
    virtual void vanishMe();
    virtual void bombMe();
    virtual void crossMe();
    virtual void matchMe(int delay);
    virtual void matchMeDown();
    virtual void chainMeDown();
    virtual void _EDITOR_checkMe();
    virtual void _EDITOR_drawMatched();
    // The editor's overlay: a red box on a cell of no board, a "C" on a tile creator.
    virtual void _drawEditorInfo();
    virtual void useVanish();
    virtual void useBomb();
    virtual void useCrossFire();
    virtual void useCrossFireVertical();
    virtual void useCrossFireHorizontal();
    virtual int _usingBonus();
    virtual int finished();
    virtual int onFly();
    virtual void lightUp() {}

private:
    void sparkle(bool withKindColour, bool oneIn21);
    void beginDrawing(int delay, float scale, float backScale, int rotating);
    void beginDrawingBack(int delay, float scaleStep, float backScaleStep, float direction);
    float tileSide(int (*measure)(const plat::PictureRef&));
    void beginChange(const TTileDataRef& kind, const UString& changeState);
    void fireCross(bool vertical, bool horizontal);
    void advanceChange(float speed, bool oneIn21, float end);
};
using TTileRef = std::shared_ptr<TTile>;

// Two small records declared for completeness; nothing creates them.
struct TCollect {
    int nrZasobu = 0;
};
struct TPara {
    TTileRef tile1, tile2;
};
