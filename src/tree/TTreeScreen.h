// The tree screen: the shop panel, the decorated tree and its day and night scene. The main
// menu draws the night scene behind itself through drawFromOther / updateFromOther.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "screen/TEkran.h"
#include "framework/TParticle.h"
#include "platform/Picture.h"
#include "platform/UString.h"
#include "tree/TElementData.h"

class TBMFont;
class TElementChoinki;
class TSanta;
class TTreeScreen;

// The tutorial's seam on the tree screen, installed at start-up with the tutorial's side of it
// (installTreeTutorialHooks); until then nothing runs, nothing is drawn and the buttons react.
struct TTreeTutorialHooks {
    std::function<void(TTreeScreen&)> update;  // `_updateTutorial`, called once the fade-in has ended
    std::function<void()> draw;                // `_drawTutorial`
    // May the buttons react: hint 1 done (a missing hint 1, or one that cannot come up in this
    // visit, counts as done) and no hint active, or the active hint is hint 5.
    std::function<bool()> guiAllowed;
    std::function<void()> killActive;  // what PLAY does to the active hint
};
extern TTreeTutorialHooks treeTutorialHooks;
// Connects the tree screen and the tutorial both ways: these hooks, and the tutorial's tree links.
void installTreeTutorialHooks();

class TTreeScreen : public TEkran {
public:
    int dontPlayMusicAfterTitleScreen = 1;
    plat::PictureRef gfx;  // current background
    plat::PictureRef gfxDay;
    plat::PictureRef gfxNight;
    std::array<plat::PictureRef, 5> choinkaDay;
    std::array<plat::PictureRef, 5> choinkaNight;
    std::array<plat::PictureRef, 3> sun;
    std::array<float, 3> rot{};
    std::array<float, 3> sunA{};
    std::array<float, 3> sunDa{};
    std::array<plat::PictureRef, 5> choinka;  // current tree pieces, 0 front .. 4 back
    plat::PictureRef panelL, panelK, panelOko, panelP;
    plat::PictureRef kosz;                  // trash can
    std::array<plat::PictureRef, 2> sign;   // cannot-place: 0 hanging, 1 floor decoration
    std::array<plat::PictureRef, 5> inactiveImg;
    std::array<plat::PictureRef, 5> activeImg;
    float actS = 1.f;  // tree zoom: 0.5 only while a carried item is drawn over the trash can
    plat::PictureRef pole;  // product slot (only its size is used)
    float per = 0.f;        // panel slide, hidePer x _per
    float _dper = 0.f;
    float _per = 0.f;
    float hidePer = 0.f;
    float dHidePer = 0.f;
    float koszX = 0.f, koszy = 0.f;
    float dkoszX = 0.f, dKoszy = 0.f;
    float koszPer = 0.f, dKoszPer = 0.f;
    std::vector<TKategoriaRef> kategorie;
    TKategoriaRef overCat;
    TKategoriaRef pickedCat;
    TElementDataRef over;    // product under the mouse
    TElementDataRef picked;  // product carried (bought on placing)
    std::shared_ptr<TElementChoinki> overOb;    // tree ornament under the mouse
    std::shared_ptr<TElementChoinki> pickedOb;  // tree ornament being moved
    int productsActive = 0;
    std::shared_ptr<TBMFont> font;
    int EVENT_TREE_PUT = 0;
    int EVENT_PLAYER_PICKED = 0;
    std::unique_ptr<TParticleList> smokeList = std::make_unique<TParticleList>();
    int smokeTime = 0;
    std::shared_ptr<TSanta> santa;
    int startowy = 0;  // first visible product
    int chainStep = 0;  // 1 while a carried garland waits for its first point
    float xp = 0.f, yp = 0.f;
    std::array<int, 5> choinkaX{};
    std::array<int, 5> choinkaY{};
    int czubekX = 0, czubekY = 0;  // tree top
    int przesuwamLancuch = 0;  // 1 while the carried garland was taken from the tree
    float koszAlpha = 0.f, dKoszAlpha = 0.f;
    int snowTime = 0;
    // Where a garland taken from the tree hung, so a right click can hang it back.
    std::shared_ptr<TElementChoinki> liftedChain;
    // Where the ornament being moved hung when it was taken.
    float movedFromX = 0.f, movedFromY = 0.f;

    TTreeScreen();
    ~TTreeScreen() override;

    void setup() override;
    void draw() override;
    void _updateGui() override;
    void update() override;

    // drawing
    virtual void _drawBack();
    virtual void _drawSun();
    virtual void _drawSanta();
    virtual void _drawChoinka();
    virtual void __drawBombki() {}  // the profile's separate bauble list stays empty
    virtual void _drawOzdoby();
    virtual void _drawPanels();
    virtual void _drawKategorie();
    virtual float setProperScale(const plat::PictureRef& img, float boxW, float boxH);
    virtual void _drawSingleProduct_unavailable(const TElementDataRef& d, int x, int y);
    virtual void _drawSingleProduct(const TElementDataRef& d, int x, int y);
    virtual void _drawProdukty();
    // A product's picture and its price, each in its own part of the slot.
    void _drawProductPicture(const TElementDataRef& d, int x, int y);
    void _drawProductPrice(const TElementDataRef& d, int x, int y);
    virtual void _drawLancuch();
    virtual void _drawPicked();
    virtual void _drawOverOb() {}  // draws nothing
    virtual void drawFromOther();
    // updating
    virtual void _updatePer();
    virtual void _updateKategorie();
    virtual void _updateProdukty();
    virtual void _updatePicked();
    virtual void _updateSmoke();
    virtual void _updateEnviroment();
    virtual void _updateChoinka(bool allowPick);
    virtual void _updateKosz();
    virtual void updateFromOther();
    // loop
    virtual void prepare();
    // Runs the screen; the result is the next place ("MAIN-GAME").
    virtual UString mainLoop();
    virtual void _controlMOUSE();
    virtual void _controlGUI();
    virtual void _controlKEYBOARD();
    // actions
    virtual void goEye();
    virtual void goNext();
    virtual void goPrev();
    virtual void goExit();
    virtual void wyrzuc();
    virtual void pickObjectFromTree(const std::shared_ptr<TElementChoinki>& o);
    virtual void pickCategory(const TKategoriaRef& k);
    virtual void pickProduct(const TElementDataRef& d);
    virtual void putBombka(const TElementDataRef& d, int x, int y);
    virtual void putOzdobka(const TElementDataRef& d, int x, int y);
    virtual void putLampka(const TElementDataRef& d, int x, int y);
    virtual void putDekor(const TElementDataRef& d, int x, int y);
    virtual void putLancuch(const TElementDataRef& d, int x, int y);
    // queries
    virtual bool canBeNext();
    virtual bool canBePrev();
    virtual bool canBeBought(const TElementDataRef& d);
    virtual std::vector<TElementDataRef> getVisibleProductsList(const std::vector<TElementDataRef>& list);
    // May the carried product be placed at (x, y) / the moved ornament be dropped there.
    virtual int getChoinkaOVer(int x, int y);
    virtual int getChoinkaOVer2(int x, int y);
    virtual int koszOver();
    virtual void BUY(const TElementDataRef& d);
    virtual void generateCreationParticles(int x, int y, int radius);
    virtual void setDayTree();
    virtual void setNightTree();

    // The tutorial seam: the hook's update once the fade-in has ended, its drawing.
    void _updateTutorial();
    void _drawTutorial();

    // Reads "data/kategorie.dat": the categories with their products and the piece positions.
    void loadKategorie();
    // True when (x, y) lies on an opaque pixel of tree piece i (0 front .. 4 back).
    bool onPiece(int i, float x, float y);
    bool isNight() const { return gfx == gfxNight; }
    // The panel offset: 0 shown, minus the panel's width hidden.
    float panelOffset() const;
    // What every put does last: nothing carried, the panel comes back, the click is used up.
    void endPut();
    // Drops the carried product unplaced (nothing is charged); a garland lifted from the tree
    // hangs back where it was.
    void dropCarriedProduct();
    // Nothing is carried any more and nothing paid is lost: the product is dropped as above and
    // a moved ornament goes back where it hung. Run before the tree is saved.
    void putBackCarried();
    // The active profile's stars (0 without a profile).
    int balance() const;
};

extern std::unique_ptr<TTreeScreen> treeScreen;
