// Particles: fading, scaling, moving pictures (plain, word, curve and gravity kinds), their
// shared 50-slot picture table, the global lists and switch, the list walkers and creators.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "framework/TDim.h"
#include "platform/ObjList.h"
#include "platform/Picture.h"
#include "platform/UString.h"

class TParticle;
using TParticleList = plat::ObjList<TParticle>;

class TParticle {
public:
    static constexpr int kImages = 50;

    float a = 0.f;       // alpha, kept in 0..1 by update
    float da = 0.f;      // alpha target
    float aSpeed = 0.f;  // alpha step per frame
    float s = 0.f;       // scale, never below 0
    float ds = 0.f;      // scale target
    float sSpeed = 0.f;  // scale step per frame
    float sx = 0.f;      // extra horizontal scale (word kind)
    float sy = 0.f;      // extra vertical scale (word kind)
    float x = 0.f;
    float y = 0.f;
    float ax = 0.f;  // velocity per frame
    float ay = 0.f;
    float r = 0.f;  // rotation in degrees
    float rSpeed = 0.f;
    int n = 0;                         // index into img
    std::shared_ptr<TRGB> rgb;         // none: white
    int opoznienie = 0;                // clock time before which alpha does not move (the hold)
    int b = 3;                         // blend: 3 alpha, 4 light (additive)
    int fadeInAndOut = 1;              // 1: once alpha has risen to its target it holds, then fades to 0
    float afSpeed = 0.f;               // alpha step of the fade-out; 0 keeps aSpeed
    int startTime = 0;                 // clock time before which the particle is neither updated nor drawn
    TParticleList* list = nullptr;     // the list holding the particle (not owned)
    int opoznienieFadeInAndOut = 800;  // hold in ms between fade-in and fade-out

    // The picture table shared by every screen; slots 15-17 and 40-49 stay empty.
    static std::array<plat::PictureRef, kImages> img;
    // Loads the picture table (again: the second run replaces the pictures of the first).
    static void setup();

    // Starts at once with no hold, on either side of the clock's wrap.
    TParticle();
    virtual ~TParticle() = default;
    virtual void update();
    virtual void draw();
    // Removes the particle from its list and nothing else.
    virtual void destroy();
};

// A word picture that swells and wobbles, then fades.
class TTextParticle : public TParticle {
public:
    UString state = U"START";
    float per = 0.f;         // wobble phase 0..1
    float sc = 0.f;          // wobble strength
    float perSpeed = 0.01f;  // phase step per frame

    TTextParticle();
    void update() override;
    void draw() override;
    virtual void _updateStandardData();
    virtual void _updateStart();
    virtual void _updateNext();
};

// Flies along a quadratic curve and sheds sparks into particlesList.
class TCurveParticle : public TParticle {
public:
    float per = 0.f;           // progress 0..1
    float x1 = 0.f, y1 = 0.f;  // start
    float x2 = 0.f, y2 = 0.f;  // end
    float mx = 0.f, my = 0.f;  // control point

    void update() override;
    virtual void gene();  // one spark
};

// Its vertical speed changes by -ayAd every update (a negative ayAd makes it fall faster).
class TParParticle : public TParticle {
public:
    float ayAd = 0.f;

    void update() override;
};

// Has no fields and does nothing; nothing creates one.
class TEmitter {
public:
    virtual ~TEmitter() = default;
    virtual void update() {}
};

// 1 at start: particles are created, updated and drawn; 0 turns them all off.
extern int draw_particles;
extern std::unique_ptr<TParticleList> particlesList;
extern std::unique_ptr<TParticleList> emittersList;  // always empty

// Where the word creators and the chain-link and plate-fragment creators put their particles:
// the game screen's `textParticles` and `chainParticles`. The game screen sets these to return
// its current lists; unset or returning null, the particles go to particlesList.
extern std::function<TParticleList*()> gameTextParticles;
extern std::function<TParticleList*()> gameChainParticles;
TParticleList* textParticlesTarget();
TParticleList* chainParticlesTarget();

void loadParticles();  // only calls TParticle::setup (nothing calls it)

// The walkers: update or draw every particle of a list (null: particlesList), in order; a
// particle may remove itself during the walk. _drawParticles then resets the drawing state.
// While draw_particles is 0 both return at once.
void _updateParticles(TParticleList* list = nullptr);
void _drawParticles(TParticleList* list = nullptr);
void _updateEmitters(TParticleList* list = nullptr);  // null: emittersList

// Creators. Each returns the particle it made; while draw_particles is 0 that particle keeps
// its construction values and is in no list. A null list means particlesList; startTime is
// now + delay.
std::shared_ptr<TParticle> createLightParticle(int n, int x, int y, int delay, std::shared_ptr<TRGB> colour,
                                               int blend, TParticleList* list = nullptr);
std::shared_ptr<TParticle> createLightParticleDirected(int n, int x, int y, int delay, float ax, float ay,
                                                       std::shared_ptr<TRGB> colour, int blend,
                                                       TParticleList* list = nullptr);
// A star from (x, y) up to the star counter at (400, 10).
std::shared_ptr<TParticle> createStarParticleCash(int x, int y, TParticleList* list, int delay);
// A word picture n rising from (x, y) after delay ms, growing in and fading in; not yet in any
// list. The text particle makers start from it.
std::shared_ptr<TTextParticle> wordParticle(int n, int x, int y, int delay);
std::shared_ptr<TParticle> createTextParticle(int n, int x, int y, int delay);
std::shared_ptr<TTextParticle> createTextParticle2(int n, int x, int y, int delay, float scale);
std::shared_ptr<TParticle> createSantaParticle(int x, int y, TParticleList* list = nullptr);
std::shared_ptr<TParticle> createSummaryParticle(int x, int y, int delay, TParticleList* list, int spreadX,
                                                 int spreadY);
