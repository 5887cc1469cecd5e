// The level editor.
#include "frontend/TEditor.h"

#include <algorithm>
#include <string>

#include "framework/Letterbox.h"
#include "framework/TKVTFile.h"
#include "framework/TMouse.h"
#include "framework/TxtFile.h"
#include "framework/TDim.h"
#include "gui/TGui.h"
#include "gui/TGuiObject.h"
#include "gui/TTextEntry.h"
#include "match3/TLevelManager.h"
#include "match3/TTileData.h"
#include "platform/Clock.h"
#include "platform/Draw.h"
#include "platform/Files.h"
#include "platform/FileRequester.h"
#include "platform/Input.h"
#include "platform/Rng.h"
#include "platform/System.h"

// Lets the user build a match-3 board: choose a tool, pick a kind or back from a palette, paint
// cells, and load or save the result. Each frame runs update and draw first, then the buttons and
// the painting, so the painting acts on the cell that _updateLevel found under the mouse. `typ`
// selects the tool, and the clicked and hovered entries belong to that tool, which is why setType
// clears them. While pathMode is not 0, a typed file path takes over the input and the tools stand
// still.
std::unique_ptr<TEditor> editor;

namespace {
const UString kFilter = U"Level files (*.lvl) :lvl";
constexpr float kPaletteX = 670.f, kPaletteY = 130.f;

// Palette entry k's centre: three columns from x 670, rows from y 130.
void paletteCell(int k, float w, float h, float& x, float& y) {
    // Columns are 2 pixels apart, rows touch. With 40 by 40 cells, entry 4 is column 1 of row 1,
    // centred at x 670 + 42 = 712, y 130 + 40 = 170.
    x = kPaletteX + static_cast<float>(k % 3) * (w + 2.f);
    y = kPaletteY + static_cast<float>(k / 3) * h;
}

bool contains(const std::vector<TTileDataRef>& list, const TTileDataRef& k) {
    return std::find(list.begin(), list.end(), k) != list.end();
}
// Removes the kind when the list holds it, else appends it.
void toggle(std::vector<TTileDataRef>& list, const TTileDataRef& k) {
    auto it = std::find(list.begin(), list.end(), k);
    if (it != list.end())
        list.erase(it);
    else
        list.push_back(k);
}

template <class T>
std::vector<std::shared_ptr<T>> listOf(const std::unique_ptr<plat::ObjList<T>>& l) {
    // A list not yet created reads as empty, so palettes need no null test of their own.
    return l ? l->toVector() : std::vector<std::shared_ptr<T>>{};
}

// The entry of a palette under the mouse, or -1.
int paletteHit(std::size_t n, float w, float h) {
    // Callers rely on this: a result of 0 or more proves that `mouse` exists.
    if (!mouse) return -1;
    for (std::size_t k = 0; k < n; ++k) {
        float x = 0, y = 0;
        paletteCell(static_cast<int>(k), w, h, x, y);
        // paletteCell gives centres, so half a cell is taken off to get the corner. The gap
        // between columns hits nothing.
        if (mouse->inRect(x - w / 2.f, y - h / 2.f, w, h)) return static_cast<int>(k);
    }
    return -1;
}

// A missing cell and a missing back both read as 0, the id of the back outside the playable area,
// so a test for > 0 covers all three.
int backId(const TTile* t) { return (t && t->tileBack) ? t->tileBack->id : 0; }
}  // namespace

// Paints the text up to six times, back to front: a shadow, four copies one pixel off along the
// diagonals as outline, then the fill. Any align but CENTER starts at x. Uses the font set by the
// caller and leaves colour white and alpha 1.
void _drawSpecText(const UString& text, float x, float y, const TRGB& rgb, const TRGB& outline, const UString& align,
                   float alpha, bool shadow) {
    if (plat::upper(align) == U"CENTER") x -= static_cast<float>(plat::textWidth(text)) / 2.f;
    if (shadow) {
        plat::setColor(0, 0, 0);
        plat::setAlpha(alpha * 0.6f);
        plat::drawText(text, x + 3.f, y + 3.f);
    }
    plat::setAlpha(alpha);
    plat::setColor(outline.r, outline.g, outline.b);
    for (auto [dx, dy] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}})
        plat::drawText(text, x + dx, y + dy);
    plat::setColor(rgb.r, rgb.g, rgb.b);
    plat::drawText(text, x, y);
    plat::setColor(255, 255, 255);
    plat::setAlpha(1.f);
}

// Makes a board with a ring of unplayable cells round it, so the stored size is two larger each
// way. Sizes under 8 are raised to 8: 5 rows give 10 stored rows, 12 give 14.
TLevelRef createLevel(int rows, int cols, int x, int y) {
    auto lv = std::make_shared<TLevel>();
    lv->rows = rows < 8 ? 10 : rows + 2;
    lv->cols = cols < 8 ? 10 : cols + 2;
    const TTileBackRef none = getTileBack(0), plain = getTileBack(1);
    for (int r = 0; r < lv->rows; ++r)
        for (int c = 0; c < lv->cols; ++c) {
            auto t = std::make_shared<TTile>();
            const bool ring = r == 0 || c == 0 || r == lv->rows - 1 || c == lv->cols - 1;
            t->tileBack = ring ? none : plain;
            t->available = ring ? 0 : 1;
            t->backAlpha = 1.f;
            t->backS = 1.f;
            lv->setCell(r, c, t);
        }
    lv->czas = lv->maxCzas = 360;
    lv->backGroundId = 1;
    lv->backGround = getBackGroundById(1);
    if (lv->backGround) lv->backGround->LoadImg();
    // Comes after the grid is filled and its size is set, since the layout is worked out for the
    // finished board.
    lv->countMaths(x, y);
    return lv;
}

TEditor::TEditor() { id = U"Editor"; }
TEditor::~TEditor() = default;

void TEditor::setup() {
    const TTxtFile txt = loadTxtFile(U"txt/editor.txt");
    txtTiles = readTxtData(txt, 5);
    txtBack = readTxtData(txt, 6);
    Gui = loadGui(U"gfx/gui/editor/editor.gui");
    belka = loadImage2(U"gfx/gui/editor/belka.png");
    panel = loadImage2(U"gfx/gui/editor/right.png");
    clickedImg = loadImage2(U"gfx/gui/editor/clicked.png");
    if (clickedImg) plat::midHandle(clickedImg);
    font = plat::loadFont(U"gfx/fonts/webster.ttf", 20, true);
    TileW = TileH = 40.f;
    // Scales the selection frame, drawn for full-size tiles, to the 40 pixel palette: a maxTileW
    // of 80 would give 0.5. The test avoids a division by zero.
    ts = TLevel::maxTileW > 0.f ? 40.f / TLevel::maxTileW : 1.f;
}

// --- opening, frames -------------------------------------------------------------------------

void TEditor::_prepareNewLevel() { newLevel(); }

void TEditor::_prepareSelf() {
    // Starts under full black that clears: draw lays a black rectangle of this alpha over the
    // screen.
    fade = 1.f;
    dFade = 0.f;
    // Keeps the tool but drops its selection.
    setType(typ);
    overTile = nullptr;
}

void TEditor::prepare() {
    _prepareNewLevel();
    _prepareSelf();
}

void TEditor::mainLoop() {
    prepare();
    // Has no way out of its own; the "exit" button ends the whole program.
    for (;;) frame();
}

void TEditor::frame() {
    // The typed path takes the keys and the mouse, also in the frame it ends.
    const bool typing = pathMode != 0;
    // Typing can end inside this call, which resets pathMode. That is why `typing` was taken
    // before it: the closing Enter must not also work a tool.
    runFrame(*this);
    if (typing) return;
    _controlGUI();
    _controlEDITION();
    if (plat::keyHit('V')) panelVisible = panelVisible ? 0 : 1;
    if (plat::keyHit('I')) setupSople();
}

void TEditor::update() {
    _updateSystem();
    // No tool may run here, or letters and clicks meant for the path would change the board.
    if (pathMode != 0) {
        _updateTypedPath();
        _updateFade();
        return;
    }
    _updateVisible();
    _updateGui();
    _updateFade();
    _updateTiles();
    _updateTilesBack();
    // The tools below act on overTile, so this has to run before them.
    _updateLevel();
    _updateRandom();
    _updateChaines();
    _updateTileGenerators();
    _updateBonusy();
}

void TEditor::draw() {
    plat::setBlend(plat::Blend::Alpha);
    _drawBack();
    _drawLevel();
    _drawPanel();
    _drawTiles();
    _drawTilesBacks();
    _drawBonusy();
    _drawGui();
    _drawInfo();
    if (pathMode != 0) _drawTypedPath();
    plat::setBlend(plat::Blend::Alpha);
    // The fade covers everything drawn so far; the mouse comes after it and stays visible.
    plat::setAlpha(fade);
    plat::setColor(0, 0, 0);
    plat::drawRect(0, 0, SCREEN_W, SCREEN_H);
    plat::setColor(255, 255, 255);
    plat::setAlpha(1.f);
    _drawMouse();
}

// --- drawing ---------------------------------------------------------------------------------

int TEditor::policzKase() {
    int n = 0;
    if (!level) return 0;
    for (int r = 0; r < level->rows; ++r)
        for (int c = 0; c < level->cols; ++c) {
            const int b = backId(level->cell(r, c));
            n += b == 2 ? 1 : b == 3 ? 2 : 0;
        }
    return n;
}

void TEditor::_drawPanel() {
    plat::setColor(255, 255, 255);
    plat::setAlpha(1.f);
    plat::setScale(1.f, 1.f);
    plat::setRotation(0.f);
    if (belka) plat::drawImage(belka, 0, 0);
    if (panelVisible && panel) plat::drawImage(panel, 624, 0);
    plat::setFont(font);
    const UString caption = U"Kasa do skolekcjonowania: " + plat::intToText(policzKase());
    plat::setColor(0, 0, 0);
    plat::drawText(caption, 12, 582);
    plat::setColor(255, 255, 255);
    plat::drawText(caption, 10, 580);
    // messageTime is the end of the display, so the difference is negative while the message is
    // still due.
    if (!message.empty() && plat::clockDiff(plat::millisecs(), messageTime) < 0) {
        plat::setColor(0, 0, 0);
        plat::drawText(message, 12, 542);
        plat::setColor(255, 240, 160);
        plat::drawText(message, 10, 540);
        plat::setColor(255, 255, 255);
    }
}

void TEditor::_drawLevel() {
    if (!level) return;
    plat::setFont(font);
    level->draw_editor();
    // The editor's own marker on cells outside the playable area, so the ring can be painted.
    if (const TTileBackRef none = getTileBack(0)) {
        plat::setAlpha(0.5f);
        for (int r = 0; r < level->rows; ++r)
            for (int c = 0; c < level->cols; ++c)
                if (const TTile* t = level->cell(r, c); t && backId(t) == 0)
                    none->draw(t->constX, t->constY, t->size, 1.f);
        plat::setAlpha(1.f);
    }
    if (overTile) {
        // The level gives the cell's rectangle, so the highlight fits whatever scale the board
        // has.
        const TDim d = level->_countSingleTilePosition(overTile.get());
        plat::setColor(255, 255, 255);
        plat::setAlpha(0.4f);
        plat::drawRect(d.x, d.y, d.w, d.h);
        plat::setAlpha(1.f);
    }
}

void TEditor::_drawTiles() {
    if (typ != 0 || !panelVisible || !level) return;
    _drawKindPalette(listOf(tilesData), level->availableTiles, TRGB{0, 0, 0}, txtTiles);
}

// A palette of kinds: a rectangle of `mark` behind the kinds on offer, the hovered one lit, the
// selected one framed.
void TEditor::_drawKindPalette(const std::vector<TTileDataRef>& kinds, const std::vector<TTileDataRef>& offered,
                               const TRGB& mark, const UString& title) {
    plat::setFont(font);
    _drawSpecText(title, 940, 65, TRGB{255, 255, 255}, TRGB{0, 0, 0}, U"CENTER", 1.f, true);
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        float x = 0, y = 0;
        paletteCell(static_cast<int>(k), TileW, TileH, x, y);
        // The mark shows what the level offers, the frame further down what the mouse will paint;
        // a kind can have either one without the other.
        if (contains(offered, kinds[k])) {
            plat::setColor(mark.r, mark.g, mark.b);
            plat::setAlpha(0.5f);
            plat::drawRect(x - TileW / 2.f, y - TileH / 2.f, TileW, TileH);
        }
        if (overTd && overTd == kinds[k]) {
            plat::setColor(255, 255, 255);
            plat::setAlpha(0.4f);
            plat::drawRect(x - TileW / 2.f, y - TileH / 2.f, TileW, TileH);
        }
        plat::setColor(255, 255, 255);
        plat::setAlpha(1.f);
        kinds[k]->draw(x, y, 2, 0);
        if (clickedTd && clickedTd == kinds[k] && clickedImg) {
            // The scale applies to later drawing as well, so it goes back to 1 before the next
            // entry.
            plat::setScale(ts, ts);
            plat::drawImage(clickedImg, x, y);
            plat::setScale(1.f, 1.f);
        }
    }
}

void TEditor::_drawTilesBacks() {
    if (typ != 1 || !panelVisible) return;
    plat::setFont(font);
    _drawSpecText(txtBack, 940, 65, TRGB{255, 255, 255}, TRGB{0, 0, 0}, U"CENTER", 1.f, true);
    const auto backs = listOf(tilesBacks);
    for (std::size_t k = 0; k < backs.size(); ++k) {
        float x = 0, y = 0;
        paletteCell(static_cast<int>(k), TileW, TileH, x, y);
        if (overTb && overTb == backs[k]) {
            plat::setColor(255, 255, 255);
            plat::setAlpha(0.4f);
            plat::drawRect(x - TileW / 2.f, y - TileH / 2.f, TileW, TileH);
        }
        plat::setColor(255, 255, 255);
        plat::setAlpha(1.f);
        backs[k]->draw(x, y, 2, 1.f);
        if (clickedTb && clickedTb == backs[k] && clickedImg) {
            plat::setScale(ts, ts);
            plat::drawImage(clickedImg, x, y);
            plat::setScale(1.f, 1.f);
        }
    }
}

void TEditor::_drawBonusy() {
    if (typ != 5 || !panelVisible || !level) return;
    // Same palette as for tiles, but marked in red and checked against the level's bonus list.
    _drawKindPalette(listOf(listaBonusow), level->availableBonuses, TRGB{255, 0, 0}, txtBack);
}

// Shows the layout numbers on the board: small squares at the level's origin and at two opposite
// corners, joined by a diagonal, plus a line of sizes.
void TEditor::_drawDEBUG() {
    if (!level) return;
    plat::setColor(255, 0, 0);
    plat::drawRect(level->mX - 2.f, level->mY - 2.f, 4.f, 4.f);
    plat::drawRect(level->levelX - 2.f, level->levelY - 2.f, 4.f, 4.f);
    plat::drawRect(level->levelX + level->levelW - 2.f, level->levelY + level->levelH - 2.f, 4.f, 4.f);
    plat::drawLine(level->levelX, level->levelY, level->levelX + level->levelW, level->levelY + level->levelH);
    const UString t = U"LEVEL DIMENTIONS : " + plat::intToText(level->rows) + U", " + plat::intToText(level->cols) +
                      U"    - SCALE : " + plat::fromUtf8(std::to_string(TLevel::scale)) + U"   LEVEL W, H : " +
                      plat::intToText(level->WWW) + U", " + plat::intToText(level->HHH) + U"   SCREEN : " +
                      plat::intToText(level->screenW) + U", " + plat::intToText(level->screenH);
    plat::setFont(font);
    plat::setColor(0, 0, 0);
    plat::drawText(t, 9, 59);
    plat::setColor(255, 255, 255);
    plat::drawText(t, 10, 60);
}

void TEditor::_drawInfo() {
    if (!level) return;
    // Searched anew on each draw, so the warning appears and goes as the board is edited.
    const auto matched = level->_updateTilesMatches_EDITOR();
    if (!matched || matched->empty()) return;
    plat::setFont(font);
    plat::setColor(0, 0, 0);
    plat::drawText(U"JEST MATCH NA PLANSZY", 12, 562);
    plat::setColor(255, 255, 255);
    plat::drawText(U"JEST MATCH NA PLANSZY", 10, 560);
    for (TTile* t : *matched) t->_EDITOR_drawMatched();
}

// --- updating --------------------------------------------------------------------------------

void TEditor::_updateTiles() {
    if (typ != 0 || !panelVisible) return;
    const auto kinds = listOf(tilesData);
    const int k = paletteHit(kinds.size(), TileW, TileH);
    overTd = k >= 0 ? kinds[static_cast<std::size_t>(k)] : nullptr;
    // One click both selects the kind and switches whether the level offers it; see clickTile.
    if (overTd && mouse->leftPressed) clickTile(overTd);
}

void TEditor::_updateTilesBack() {
    if (typ != 1 || !panelVisible) return;
    const auto backs = listOf(tilesBacks);
    const int k = paletteHit(backs.size(), TileW, TileH);
    overTb = k >= 0 ? backs[static_cast<std::size_t>(k)] : nullptr;
    // A button lying over the palette takes the click, so the entry beneath is neither lit nor
    // chosen.
    if (Gui && !Gui->_over.empty()) {
        overTb = nullptr;
        return;
    }
    if (overTb && mouse->leftPressed) clickedTb = overTb;
}

// With the panel open a click on the palette selects a bonus and toggles it in the level's list. A
// click on the board places the selected bonus, also while the panel is hidden.
void TEditor::_updateBonusy() {
    if (typ != 5 || !level) return;
    if (panelVisible) {
        const auto kinds = listOf(listaBonusow);
        const int k = paletteHit(kinds.size(), TileW, TileH);
        overTd = k >= 0 ? kinds[static_cast<std::size_t>(k)] : nullptr;
        if (Gui && !Gui->_over.empty()) {
            overTd = nullptr;
        } else if (overTd && mouse->leftPressed) {
            clickedTd = overTd;
            // Without this the press would still be set when _controlEDITION looks at it later in
            // the frame.
            mouse->leftPressed = 0;  // the same click acts on nothing else
            toggle(level->availableBonuses, overTd);
            return;
        }
    }
    if (clickedTd && overTile && mouse->leftPressed) {
        overTile->td = clickedTd;
        // A bonus can stay selected after being toggled off the list; placing it puts it back, so
        // the level offers what its board holds.
        if (!contains(level->availableBonuses, clickedTd)) level->availableBonuses.push_back(clickedTd);
    }
}

void TEditor::_updateLevel() {
    if (!level) return;
    level->_updateTilesOverEditor();
    overTile = level->over;
    // 624 is the left edge at which the panel is drawn. Without this, a click on a palette would
    // also paint the cell hidden behind it.
    if (panelVisible && mouse && mouse->x > 624) {
        overTile = nullptr;
        level->over = nullptr;
    }
    // The top bar holds the buttons: no painting under it.
    if (mouse && mouse->y < 40) overTile = nullptr;
}

void TEditor::_updateRandom() {
    if (typ != 2 || !overTile || !mouse->leftPressed) return;
    // Only playable cells are filled. If the level offers no tiles the pick is null and the cell
    // is emptied.
    if (backId(overTile.get()) > 0) overTile->td = getRandomTileData();
}

void TEditor::_updateChaines() {
    if (typ != 3 || !overTile || !mouse->leftPressed) return;
    // Each click steps 0, 1, 2 and back to 0.
    if (backId(overTile.get()) > 0) overTile->_lancuch = (overTile->_lancuch + 1) % 3;
}

void TEditor::_updateTileGenerators() {
    if (typ != 4 || !overTile || !mouse->leftPressed || !level) return;
    auto& list = level->tileCreators;
    // The first click on a cell adds it to the creators, a second one takes it off again.
    auto it = std::find(list.begin(), list.end(), overTile);
    if (it != list.end())
        list.erase(it);
    else
        list.push_back(overTile);
}

void TEditor::_updateVisible() {
    if (!Gui) return;
    const int on = panelVisible ? 1 : 0;
    // "show" has the opposite state of the panel's own buttons, so there is always a way to bring
    // the panel back.
    if (auto w = Gui->getItem(U"show")) w->setState(1 - on, 1 - on);
    for (const char32_t* id : {U"hide", U"randomize", U"bonusy", U"tiles", U"tilesback", U"create"})
        if (auto w = Gui->getItem(id)) w->setState(on, on);
}

// --- buttons and painting ----------------------------------------------------------------------

void TEditor::_controlGUI() {
    if (!Gui) return;
    // Each button is tested in turn. A tool button goes through setType, so after choosing a tool
    // nothing is selected until a palette entry is clicked.
    auto hit = [this](const char32_t* id) { return Gui->clickedItem(id) != 0; };
    if (hit(U"tiles")) setType(0);
    if (hit(U"tilesBack")) setType(1);
    if (hit(U"random")) setType(2);
    if (hit(U"chaines")) setType(3);
    if (hit(U"create")) setType(4);
    if (hit(U"bonusy")) setType(5);
    if (hit(U"new")) newLevel();
    if (hit(U"randomize")) randomizeLevel();
    if (hit(U"load")) openLevel();
    if (hit(U"save")) saveLevel();
    if (hit(U"exit")) plat::endProgram(0);
    if (hit(U"Show") || hit(U"hide")) panelVisible = panelVisible ? 0 : 1;
    if (hit(U"move-v")) flipVertical();
    if (hit(U"move-h")) flipHorizontal();
    if (hit(U"clear-tiles")) clearTiles();
}

void TEditor::_controlEDITION() {
    if (!overTile || !mouse) return;
    // Keep the cell alive through a resize that replaces the grid.
    const TTileRef t = overTile;
    // setType clears both selections, so a kind and a back from different tools do not meet here;
    // if both were set, setTile would use the kind.
    if (mouse->leftPressed && (clickedTd || clickedTb)) setTile(t.get(), clickedTd, clickedTb);
    // Two nulls mean "empty the cell": the tile goes, the back stays.
    if (mouse->rightPressed) setTile(t.get(), nullptr, nullptr);
}

// Moves whole cells, with their backs and chains, to the mirrored place. In a row of 10, column 2
// goes to column 7, and the reverse.
void TEditor::_mirror(bool leftRight) {
    if (!level) return;
    // These references keep the cells alive while the grid is cleared, and let each one be read
    // after its old place has been overwritten.
    std::vector<TTileRef> cells;
    for (int r = 0; r < level->rows; ++r)
        for (int c = 0; c < level->cols; ++c) cells.push_back(level->cellRef(r, c));
    const int R = level->rows, C = level->cols;
    std::fill(level->gameField.begin(), level->gameField.end(), nullptr);
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c) {
            const int nr = leftRight ? r : R - 1 - r;
            const int nc = leftRight ? C - 1 - c : c;
            level->setCell(nr, nc, cells[static_cast<std::size_t>(r * C + c)]);
        }
    // Cells have new places, so their positions are worked out again round the unchanged origin.
    level->countMaths(static_cast<int>(level->mX), static_cast<int>(level->mY));
}

// Vertical names the axis: left and right change places. flipHorizontal swaps top and bottom.
void TEditor::flipVertical() { _mirror(true); }
void TEditor::flipHorizontal() { _mirror(false); }

// Takes the tiles off the playable cells and leaves the backs, so the shape of the board survives.
void TEditor::clearTiles() {
    if (!level) return;
    for (int r = 0; r < level->rows; ++r)
        for (int c = 0; c < level->cols; ++c)
            if (TTile* t = level->cell(r, c); t && backId(t) > 0) t->td = nullptr;
}

// Each playable cell gets its own pick, without regard to its neighbours, so matches can arise;
// _drawInfo then reports them.
void TEditor::randomizeLevel() {
    if (!level) return;
    for (int r = 0; r < level->rows; ++r)
        for (int c = 0; c < level->cols; ++c)
            if (TTile* t = level->cell(r, c); t && backId(t) > 0) t->td = getRandomTileData();
}

// Also called with the current tool to drop its selection, as after opening a level.
void TEditor::setType(int tool) {
    typ = tool;
    clickedTd = overTd = nullptr;
    clickedTb = overTb = nullptr;
}

// Paints one cell. A kind sets the tile, a back sets the ground and may resize the board, and
// neither empties the tile. The kind wins when both are given.
void TEditor::setTile(TTile* t, const TTileDataRef& kind, const TTileBackRef& back) {
    if (!t || !level) return;
    if (kind) {
        t->td = kind;
        t->_EDITOR_checkMe();
        t->backAlpha = 1.f;
        t->backS = 1.f;
        // Painting a kind also makes the level offer it, but only for ids up to 99; a higher one
        // is placed without joining the tile list.
        if (kind->id <= 99 && !contains(level->availableTiles, kind)) level->availableTiles.push_back(kind);
    } else if (back) {
        // What the board cannot grow round would be shown here and lost on loading.
        if (back->id != 0 && !level->_EDITOR_canGrowRound(t)) {
            _say(U"The board is at its limit of " + plat::intToText(TLevel::EDITOR_MAX_SIDE) +
                 U" cells a side: its outer ring takes no back");
            return;
        }
        t->tileBack = back;
        t->_EDITOR_checkMe();
        t->backAlpha = 1.f;
        t->backS = 1.f;
        t->matches = back->matches;
        // The level is told after the back is stored, because it adjusts the grid to the cell's
        // new state: one call for ground added, the other for ground taken away.
        if (back->id != 0)
            level->_EDITOR_CheckAddedTile(t);
        else
            level->_EDITOR_CheckRemovedTile(t);
        // The grid may have been rebuilt: the cell under the mouse is found again next frame.
        overTile = nullptr;
    } else {
        t->td = nullptr;
        t->_EDITOR_checkMe();
    }
}

void TEditor::newLevel() {
    // 8 by 8 playable cells, stored as 10 by 10 with the ring.
    level = createLevel(8, 8, 0, 0);
    // openLevelFrom accepts no other type.
    level->typ = U"MATCH-3";
    overTile = nullptr;
}

void TEditor::clickTile(const TTileDataRef& kind) {
    if (!level || !kind) return;
    clickedTd = kind;
    // A second click takes the kind off the list but leaves it selected for painting.
    toggle(level->availableTiles, kind);
}

// Picks evenly among the kinds on offer, passing over null entries; null when there are none.
TTileDataRef TEditor::getRandomTileData() {
    if (!level) return nullptr;
    int n = 0;
    for (const auto& k : level->availableTiles)
        if (k) ++n;
    if (n == 0) return nullptr;
    // `pick` is a position among the non-null entries. For {A, null, B} n is 2; a pick of 2 drops
    // to 1 at A, skips the null and reaches 0 at B.
    int pick = plat::rand(1, n);
    for (const auto& k : level->availableTiles)
        if (k && --pick == 0) return k;
    return nullptr;
}

// --- files -----------------------------------------------------------------------------------

void TEditor::_say(const UString& text) {
    message = text;
    // The message stays for 4000 milliseconds; a new one replaces it and starts the time again.
    messageTime = plat::clockAdd(plat::millisecs(), 4000);
    plat::print(text);
}

bool TEditor::saveLevelTo(const UString& path) {
    // An empty path is turned down without a message.
    if (!level || path.empty()) return false;
    if (!level->save(path)) {
        _say(U"Could not save " + path);
        return false;
    }
    _say(U"Saved " + path);
    return true;
}

bool TEditor::openLevelFrom(const UString& path) {
    if (path.empty()) return false;
    // Anything but type 1 is reported as no such file, before a read is tried.
    if (plat::fileType(path) != 1) {
        _say(U"No such level file: " + path);
        return false;
    }
    TKVTFile f = loadKVTFile(path);
    // Only a match-3 level replaces the board being edited; anything else is refused.
    if (plat::upper(f.getString(U"level::typ", 0)) != U"MATCH-3") {
        plat::notify(U"Not a level file: " + path);
        _say(U"Not a level file: " + path);
        return false;
    }
    // The new level is built apart from the current one, which is replaced only once everything
    // has succeeded; a failed open leaves the board as it was.
    TLevelRef lv = TLevelManager::loadLevelFrom(f);
    if (!lv) {
        _say(U"Not a level file: " + path);
        return false;
    }
    if (lv->backGround) lv->backGround->LoadImg();
    for (int r = 0; r < lv->rows; ++r)
        for (int c = 0; c < lv->cols; ++c)
            if (TTile* t = lv->cell(r, c)) {
                // Shows the backs at full strength and size at once, as createLevel does for new
                // cells.
                t->backAlpha = 1.f;
                t->backS = 1.f;
            }
    level = std::move(lv);
    overTile = nullptr;
    // Same tool as before, but selections made for the old board are dropped.
    setType(typ);
    _say(U"Opened " + path);
    return true;
}

void TEditor::openLevel() {
    const auto req = plat::requestFile(U"Open level", kFilter, plat::currentDir() + U"/data/levels/", false);
    // A cancelled requester matches neither case and changes nothing. Only when there is no
    // requester does the typed path step in.
    if (req.result == plat::FileRequest::Result::Chosen)
        openLevelFrom(req.path);
    else if (req.result == plat::FileRequest::Result::Unavailable)
        _startTypedPath(1);
}

void TEditor::saveLevel() {
    const auto req = plat::requestFile(U"Save level", kFilter, plat::currentDir() + U"/data/levels/", true);
    if (req.result == plat::FileRequest::Result::Chosen)
        saveLevelTo(req.path);
    else if (req.result == plat::FileRequest::Result::Unavailable)
        _startTypedPath(2);
}

// Without a desktop requester the path is typed into the editor's own entry: Enter takes it,
// Escape leaves the board as it was.
void TEditor::_startTypedPath(int mode) {
    // 1 opens and 2 saves once the path is entered; 0 means no path is being typed.
    pathMode = mode;
    pathEntry = createTextEntry(U"path", font, 130, 292, 700, 200, TRGB{255, 255, 255}, 1, 1);
    pathEntry->setTxt(U"data/levels/");
    // Keys pressed before the entry appeared must not end up in the path.
    plat::flushKeys();
    if (Gui) Gui->clearClicked();  // the button that opened it must not act again
    if (mouse) mouse->leftPressed = mouse->rightPressed = 0;
}

void TEditor::_updateTypedPath() {
    // Without an entry nothing could end the mode, so the editor returns to normal.
    if (!pathEntry) {
        pathMode = 0;
        return;
    }
    // Looked at before the entry is updated, so Escape wins over an Enter in the same frame.
    if (plat::keyHit(plat::VK::Escape)) {
        pathMode = 0;
        pathEntry.reset();
        plat::flushKeys();
        return;
    }
    pathEntry->updateMe(0, 0);
    if (!pathEntry->_clicked) return;
    // Path and mode are copied first because the entry is about to be destroyed. The mode ends
    // before the file is touched, so a failed open or save still returns to the editor.
    const UString path = pathEntry->getTxt();
    const int mode = pathMode;
    pathMode = 0;
    pathEntry.reset();
    plat::flushKeys();
    if (mode == 1)
        openLevelFrom(path);
    else
        saveLevelTo(path);
}

void TEditor::_drawTypedPath() {
    plat::setColor(0, 0, 0);
    plat::setAlpha(0.6f);
    // Dims the editor behind the box to show that it takes no input.
    plat::drawRect(0, 0, SCREEN_W, SCREEN_H);
    plat::setColor(20, 36, 80);
    plat::setAlpha(0.95f);
    plat::drawRect(110, 230, 740, 110);
    plat::setColor(242, 193, 78);
    plat::setAlpha(1.f);
    plat::drawRect(110, 230, 740, 3);
    // The lower bar ends flush with the box: 337 + 3 = 230 + 110.
    plat::drawRect(110, 337, 740, 3);
    plat::setFont(font);
    const UString prompt = pathMode == 1 ? U"Open level: type its path, Enter to open, Escape to cancel"
                                         : U"Save level: type its path, Enter to save, Escape to cancel";
    _drawSpecText(prompt, 130, 248, TRGB{255, 236, 190}, TRGB{0, 0, 0}, U"LEFT", 1.f, false);
    if (pathEntry) pathEntry->draw(0, 0);
    // Later drawing starts from white and full alpha again.
    plat::setColor(255, 255, 255);
    plat::setAlpha(1.f);
}
