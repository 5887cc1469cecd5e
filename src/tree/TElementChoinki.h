// Ornaments hung on the tree: baubles and ornaments that swing when the mouse passes, lights
// that flicker and glow, decorations standing under the tree, garlands between two points.
// They live in the active profile's list `all` and are saved as id, type word and position.
#pragma once

#include <memory>
#include <vector>

#include "framework/TProfile.h"
#include "platform/Clock.h"
#include "tree/TElementData.h"

class TElementChoinki : public TChoinkaItem {
public:
    TElementDataRef data;
    float x = 0.f, y = 0.f;  // the placing point
    float move = 0.5f;       // swing position 0..1, 0.5 at rest
    float dMove = 0.f;
    float speed = 0.f;
    float per = 0.f;  // swing amplitude, 0 at rest

    // The coordinates as saved: x and y (a garland its two end points).
    UString getPosString() const override;
    virtual void draw() {}
    virtual void drawM(int, int) {}
    // 1 when the mouse is over the picture (written into collision layer 1 and probed); a hit
    // starts a swing.
    virtual int _updateOver();
    virtual void _updateMove();
    // One frame; 1 when the mouse is over the ornament.
    virtual int update();
    virtual void switchDMove();
    virtual void moveMe();
};
using TElementChoinkiRef = std::shared_ptr<TElementChoinki>;

class TBombka : public TElementChoinki {
public:
    void draw() override;
    void drawM(int dx, int dy) override;
};

class TOzdobka : public TElementChoinki {
public:
    int time = plat::clockAdd(plat::millisecs(), -1);  // clock time of the next sparkle: the first at once

    void draw() override;
    void drawM(int dx, int dy) override;
    int update() override;
    virtual void _updateMyParticles();
};

class TLampka : public TElementChoinki {
public:
    float a = 0.5f;   // brightness
    float da = 0.3f;  // brightness target

    void draw() override;
    void drawM(int dx, int dy) override;
    int update() override;
    virtual void _updateLight();
};

class TDekor : public TElementChoinki {
public:
    void draw() override;
    void drawM(int dx, int dy) override;
    int update() override;
};

class TLancuch : public TElementChoinki {
public:
    float x1 = 0.f, y1 = 0.f, x2 = 0.f, y2 = 0.f;

    UString getPosString() const override;
    void draw() override;
    void drawM(int dx, int dy) override;
    int _updateOver() override;
};

std::shared_ptr<TBombka> createBombka(const TElementDataRef& d, int x, int y);
std::shared_ptr<TOzdobka> createOzdobka(const TElementDataRef& d, int x, int y);
std::shared_ptr<TLampka> createLampka(const TElementDataRef& d, int x, int y);
std::shared_ptr<TDekor> createDekor(const TElementDataRef& d, int x, int y);
std::shared_ptr<TLancuch> createLancuch(const TElementDataRef& d, int x1, int y1, int x2, int y2);
// The object of the definition's kind at the saved coordinates (a garland takes four); none
// for a definition of no known kind.
TElementChoinkiRef createOrnament(const TElementDataRef& d, const std::vector<int>& pos);

// A sparkle of the given colour at (x, y), in the global particle list.
void createStarParticle(int x, int y, const TRGB& colour);

// Most ornaments a tree keeps when a profile is read; the rest of a damaged or edited file is
// dropped and reported on standard output.
inline constexpr int kTreeMaxOrnaments = 2000;
// Installs the profile links that rebuild the saved tree as ornament objects.
void installTreeProfileLinks();
