// Particles: the kinds' updates and drawing, the picture table, the walkers and the creators.
#include "framework/TParticle.h"

#include <algorithm>

#include "framework/Approach.h"
#include "framework/Folders.h"
#include "framework/TDeltaTime.h"
#include "platform/Clock.h"
#include "platform/Draw.h"
#include "platform/Rng.h"

// Creators build a particle, fill in its start values and targets, and append it to a list; the
// walkers then update and draw each member of that list once per call. Updates move alpha and
// scale toward their targets, and a particle whose life is over takes itself out of its list
// through destroy. The plain and gravity kinds share one update routine, while the word and curve
// kinds have their own; drawing goes through a single helper for all of them. Pictures are looked
// up by index at draw time, so setup has to run before anything becomes visible. Steps are mostly
// scaled by the shared delta, whereas start times and holds are clock times in milliseconds.
std::array<plat::PictureRef, TParticle::kImages> TParticle::img;
int draw_particles = 1;
std::unique_ptr<TParticleList> particlesList = std::make_unique<TParticleList>();
std::unique_ptr<TParticleList> emittersList = std::make_unique<TParticleList>();
std::function<TParticleList*()> gameTextParticles;
std::function<TParticleList*()> gameChainParticles;

namespace {

// The result can still be null if particlesList itself holds nothing, which is why the walkers and
// putInto test it again.
TParticleList* orGlobal(TParticleList* list) { return list ? list : particlesList.get(); }

// Stores the back pointer that destroy needs. A particle belongs to one list at a time: a second
// call would overwrite p->list while the first list still holds the particle.
void putInto(const std::shared_ptr<TParticle>& p, TParticleList* list) {
    if (!list) return;
    p->list = list;
    list->addLast(p);
}

// The alpha rules of a plain particle: fade-in, the hold, fade-out.
void alphaStep(TParticle& p, int now) {
    // Alpha moves only strictly after the hold time. That is why the constructor puts the hold one
    // millisecond back: with the hold equal to now, a particle updated in the same millisecond
    // would stand still.
    if (plat::clockDiff(now, p.opoznienie) <= 0) return;
    if (p.da > p.a) {
        p.a += p.aSpeed * delta;
        if (p.a > p.da) {
            p.a = p.da;
            if (p.fadeInAndOut) {
                p.da = 0.f;
                // The hold is counted from the moment the target is reached, so with 800 the next
                // updates return at the top of this function for 800 ms. Since da is already 0,
                // the fade-out then starts by itself.
                p.opoznienie = plat::clockAdd(now, p.opoznienieFadeInAndOut);
                if (p.afSpeed != 0.f) p.aSpeed = p.afSpeed;
            }
        }
    }
    // With the values as they now stand: the update that ends a fade-in takes one fade-out step.
    if (p.a > p.da) {
        p.a -= p.aSpeed * delta;
        if (p.a < p.da) p.a = p.da;
    }
}

// Value and target must both be 0, so a picture that starts at alpha 0 with target 1 is kept. The
// exact comparison works for alpha because alphaStep assigns the target itself once a step passes
// it.
bool finished(const TParticle& p) { return (p.a == 0.f && p.da == 0.f) || (p.ds == 0.f && p.s == 0.f); }

// The plain update; the gravity kind changes its vertical speed between scale and clamping.
void plainUpdate(TParticle& p, const float* ayAd) {
    const int now = plat::millisecs();
    if (plat::clockDiff(now, p.startTime) < 0) return;
    alphaStep(p, now);
    approach(p.s, p.ds, p.sSpeed * delta);
    // Applied once per update and not scaled by delta: with ayAd at -0.2, ay grows by 0.2 each
    // time. The plain kind passes null and keeps its speed.
    if (ayAd) p.ay -= *ayAd;
    p.a = std::clamp(p.a, 0.f, 1.f);
    if (p.s < 0.f) p.s = 0.f;
    // destroy only unlinks the particle and the movement below still writes to it, so the caller
    // must keep the object alive until the update returns.
    if (finished(p)) p.destroy();
    p.x += p.ax * delta;
    p.y += p.ay * delta;
    p.r += p.rSpeed * delta;
}

void drawAt(const TParticle& p, float sx, float sy) {
    if (plat::clockDiff(plat::millisecs(), p.startTime) < 0) return;
    // White has to be set explicitly, because the colour of the particle drawn before stays in the
    // drawing state.
    if (p.rgb)
        plat::setColor(p.rgb->r, p.rgb->g, p.rgb->b);
    else
        plat::setColor(255, 255, 255);
    plat::setScale(sx, sy);
    plat::setAlpha(p.a);
    plat::setBlend(p.b);
    plat::setRotation(p.r);
    // An index outside the table or an empty slot draws nothing.
    if (p.n < 0 || p.n >= TParticle::kImages) return;
    if (const auto& pic = TParticle::img[static_cast<std::size_t>(p.n)]) plat::drawImage(pic, p.x, p.y);
}

// Each drawAt leaves its colour, alpha, blend, rotation and scale behind, so one reset after the
// whole walk is enough to protect later drawing.
void resetDrawState() {
    plat::setColor(255, 255, 255);
    plat::setAlpha(1.f);
    plat::setBlend(plat::Blend::Alpha);
    plat::setRotation(0.f);
    plat::setScale(1.f, 1.f);
}

// Quadratic curve from p1 through the control point m to p2.
float curve(float p1, float m, float p2, float t) {
    // The Bezier form multiplied out. A star from (100, 310) to (400, 10) with control point (100,
    // 10) is at t = 0.5 at x = 100 + 0 + 0.25 * 300 = 175 and y = 310 - 300 + 0.25 * 300 = 85.
    return p1 + 2 * t * (m - p1) + t * t * (p2 - 2 * m + p1);
}

struct ImageFile {
    int index;
    const char32_t* file;
    int flags;
};

}  // namespace

// --- TParticle -------------------------------------------------------------------------------

// A particle made after the wrap must not read 0 as a time still ahead: it starts now and its hold
// ended a moment ago.
TParticle::TParticle() : opoznienie(plat::clockAdd(plat::millisecs(), -1)), startTime(plat::millisecs()) {}

// Fills the table in three groups: the fixed files, the purple plates in slots 22 to 30 and the
// gold plates in 31 to 39. Particles hold only an index, so after a second run existing ones draw
// the new pictures.
void TParticle::setup() {
    using plat::ImgFlag::Filtered;
    using plat::ImgFlag::Mipmapped;
    static const ImageFile files[] = {
        {0, U"eng_go.png", Filtered | Mipmapped},
        {1, U"eng_ready.png", Filtered | Mipmapped},
        {2, U"star.png", Filtered | Mipmapped},
        {3, U"star2.png", Filtered | Mipmapped},
        {4, U"ball.png", Filtered | Mipmapped},
        {5, U"eng_excellent.png", Filtered | Mipmapped},
        {6, U"eng_terrific.png", Filtered | Mipmapped},
        {7, U"eng_spectacular.png", Filtered | Mipmapped},
        {8, U"eng_great.png", Filtered | Mipmapped},
        {9, U"eng_noMatch.png", Filtered | Mipmapped},
        {10, U"eng_times_up.png", Filtered | Mipmapped},
        {11, U"plus_10.png", Filtered},
        {12, U"plus_5.png", Filtered},
        {13, U"plus_1.png", Filtered},
        {14, U"plus_3.png", Filtered},
        {18, U"dym.png", Filtered | Mipmapped},
        {19, U"star_cash.png", Filtered | Mipmapped},
        {20, U"usun.png", Filtered | Mipmapped},
        {21, U"oczko.png", Filtered | Mipmapped},
    };
    const UString dir = bDir + U"gfx/particles/";
    for (const auto& f : files)
        img[static_cast<std::size_t>(f.index)] = plat::loadPicture(dir + f.file, f.flags);
    for (int k = 1; k <= 9; ++k)
        img[static_cast<std::size_t>(21 + k)] =
            plat::loadPicture(dir + U"plate_purple_" + plat::intToText(k) + U".png", Filtered | Mipmapped);
    for (int k = 1; k <= 9; ++k)
        img[static_cast<std::size_t>(30 + k)] =
            plat::loadPicture(dir + U"plate_gold_" + plat::intToText(k) + U".png", Filtered | Mipmapped);
    // Runs after all loads so that it covers every group; slots without a picture are skipped.
    for (auto& p : img)
        if (p) plat::midHandle(p);
}

void TParticle::update() { plainUpdate(*this, nullptr); }

void TParticle::draw() { drawAt(*this, s, s); }

// A particle that was never put into a list has a null pointer here and nothing happens. The list
// is not owned, so it must outlive any particle that may still call this.
void TParticle::destroy() {
    if (list) list->remove(this);
}

// --- TTextParticle ---------------------------------------------------------------------------

TTextParticle::TTextParticle() {
    // The base class starts both factors at 0 and draw multiplies the scale by them. Without 1
    // here the word would have no size until _updateStart first computes the wobble.
    sx = 1.f;
    sy = 1.f;
}

// The common movement runs in both states, then the state picks the alpha rule; any other state
// text only moves and scales. alphaStep is not used, so the hold time has no effect on this kind.
void TTextParticle::update() {
    if (plat::clockDiff(plat::millisecs(), startTime) < 0) return;
    _updateStandardData();
    const UString st = plat::upper(state);
    if (st == U"START")
        _updateStart();
    else if (st == U"NEXT")
        _updateNext();
}

void TTextParticle::draw() { drawAt(*this, sx * s, s * sy); }

void TTextParticle::_updateStandardData() {
    approach(s, ds, sSpeed * delta);
    // _updateNext lowers alpha after this check, so a word that has faded to 0 is removed at the
    // start of its following update.
    if (finished(*this)) destroy();
    x += ax * delta;
    y += ay * delta;
    r += rSpeed * delta;
}

void TTextParticle::_updateStart() {
    a = std::min(1.f, a + aSpeed * delta);
    // The wobble waits until the word is visible enough; until then sx and sy keep the 1 from the
    // constructor.
    if (a <= 0.2f) return;
    per = std::min(1.f, per + perSpeed * delta);
    // The factor (1 - per) damps the swing, so both scales end at exactly 1. With sc 0.4 and per
    // 0.25, sx is 1 + 0.4 * 0.75 * 0.8 * sin 90 = 1.24 and sy is 1 + 0.4 * 0.75 * 0.2 * cos 72,
    // about 1.02. sc also stretches the angle, so a stronger wobble swings more often.
    sy = 1.f + sc * (1.f - per) * (0.2f * static_cast<float>(plat::cosD(per * 720.f * sc)));
    sx = 1.f + sc * (1.f - per) * (0.8f * static_cast<float>(plat::sinD(per * 900.f * sc)));
    // min caps per at exactly 1, so the equality is reliable. Setting da to 0 is what later lets
    // finished report the word as done.
    if (per == 1.f) {
        state = U"NEXT";
        per = 0.f;
        da = 0.f;
    }
}

void TTextParticle::_updateNext() { a = std::max(0.f, a - aSpeed * delta); }

// --- TCurveParticle --------------------------------------------------------------------------

void TCurveParticle::update() {
    const int now = plat::millisecs();
    if (plat::clockDiff(now, startTime) < 0) return;
    // At delta 1 the flight takes 67 updates. Progress alone ends it: alpha and scale reaching 0
    // would not remove the star earlier.
    per += 0.015f * delta;
    x = curve(x1, mx, x2, per);
    y = curve(y1, my, y2, per);
    approach(s, ds, sSpeed * delta);
    alphaStep(*this, now);
    const int spark = plat::rand(0, 1);
    if (spark != 0) gene();
    if (per > 1.f) destroy();
    r += rSpeed;  // once per update, whatever the frame rate
}

// Sparks go to particlesList whichever list holds the star. This can happen while that same list
// is being walked, so the walk has to cope with an item appended meanwhile.
void TCurveParticle::gene() {
    const int cr = plat::rand(170, 230);
    const int cg = plat::rand(170, 230);
    const int dx = plat::rand(-5, 5);
    const int dy = plat::rand(-5, 5);
    createLightParticle(2, plat::truncToInt(x + dx), plat::truncToInt(y + dy), 0, createRGB(cr, cg, 0),
                        plat::Blend::Light, particlesList.get());
}

// --- TParParticle ----------------------------------------------------------------------------

void TParParticle::update() { plainUpdate(*this, &ayAd); }

// --- lists and walkers -----------------------------------------------------------------------

TParticleList* textParticlesTarget() {
    // The function is asked for each new particle and its result is not kept, so a list replaced
    // by the game screen is used from the next particle on.
    if (gameTextParticles)
        if (TParticleList* l = gameTextParticles()) return l;
    return particlesList.get();
}

TParticleList* chainParticlesTarget() {
    if (gameChainParticles)
        if (TParticleList* l = gameChainParticles()) return l;
    return particlesList.get();
}

void loadParticles() { TParticle::setup(); }

void _updateParticles(TParticleList* list) {
    // Particles stay in their lists while the switch is off and go on from the same values when it
    // is turned on again, though their clock times keep running out meanwhile.
    if (!draw_particles) return;
    if (TParticleList* l = orGlobal(list))
        l->forEach([](const std::shared_ptr<TParticle>& p) { p->update(); });
}

void _drawParticles(TParticleList* list) {
    if (!draw_particles) return;
    if (TParticleList* l = orGlobal(list)) l->forEach([](const std::shared_ptr<TParticle>& p) { p->draw(); });
    resetDrawState();
}

// Unlike the two walkers above, this one ignores draw_particles, and null stands for emittersList,
// so orGlobal does not fit here.
void _updateEmitters(TParticleList* list) {
    TParticleList* l = list ? list : emittersList.get();
    if (l) l->forEach([](const std::shared_ptr<TParticle>& p) { p->update(); });
}

// --- creators --------------------------------------------------------------------------------

std::shared_ptr<TParticle> createLightParticle(int n, int x, int y, int delay, std::shared_ptr<TRGB> colour,
                                               int blend, TParticleList* list) {
    if (!draw_particles) return std::make_shared<TParticle>();
    // The drift is drawn x first, then y.
    const float ax = static_cast<float>(plat::rnd(-0.5, 0.5));
    // Separate statements fix the order of the two random draws; as arguments of one call their
    // evaluation order would be left to the compiler.
    const float ay = static_cast<float>(plat::rnd(-0.5, 0.5));
    return createLightParticleDirected(n, x, y, delay, ax, ay, std::move(colour), blend, list);
}

std::shared_ptr<TParticle> createLightParticleDirected(int n, int x, int y, int delay, float ax, float ay,
                                                       std::shared_ptr<TRGB> colour, int blend,
                                                       TParticleList* list) {
    auto p = std::make_shared<TParticle>();
    if (!draw_particles) return p;
    p->n = n;
    p->x = static_cast<float>(x);
    p->y = static_cast<float>(y);
    p->startTime = plat::clockAdd(plat::millisecs(), delay);
    p->fadeInAndOut = 0;
    p->ax = ax;
    p->ay = ay;
    // Alpha ends this particle: from 1 at 0.03 per step it is gone after about 34 updates at delta
    // 1, when the scale has only grown to about 1.7 of its target 3.
    p->a = 1.f;
    p->da = 0.f;
    p->aSpeed = 0.03f;
    p->s = 1.f;
    p->ds = 3.f;
    p->sSpeed = 0.02f;
    p->b = blend;
    p->rgb = std::move(colour);
    putInto(p, orGlobal(list));
    return p;
}

std::shared_ptr<TParticle> createStarParticleCash(int x, int y, TParticleList* list, int delay) {
    if (!draw_particles) return std::make_shared<TParticle>();
    auto p = std::make_shared<TCurveParticle>();
    p->x1 = static_cast<float>(x);
    p->y1 = static_cast<float>(y);
    p->x2 = 400.f;
    p->y2 = 10.f;
    // The control point lies straight above the start at the height of the end, so the star first
    // climbs and then levels out toward the counter.
    p->mx = static_cast<float>(x);
    p->my = 10.f;
    p->per = 0.f;
    p->a = 0.2f;
    p->da = 1.f;
    p->aSpeed = 0.04f;
    p->fadeInAndOut = 1;
    p->opoznienieFadeInAndOut = 800;
    p->n = 19;
    p->rSpeed = 2.f;
    p->s = 1.f;
    p->ds = 1.f;
    p->b = plat::Blend::Alpha;
    p->startTime = plat::clockAdd(plat::millisecs(), delay);
    putInto(p, orGlobal(list));
    return p;
}

// Does not look at draw_particles and adds to no list; both are left to the callers. The scale
// grows slowly, by 0.003 per step, so the fade is over long before it reaches 3.
std::shared_ptr<TTextParticle> wordParticle(int n, int x, int y, int delay) {
    auto p = std::make_shared<TTextParticle>();
    p->n = n;
    p->x = static_cast<float>(x);
    p->y = static_cast<float>(y);
    p->startTime = plat::clockAdd(plat::millisecs(), delay);
    p->ax = 0.f;
    p->ay = -0.1f;
    p->s = 1.f;
    p->ds = 3.f;
    p->sSpeed = 0.003f;
    p->a = 0.f;
    p->da = 1.f;
    return p;
}

std::shared_ptr<TParticle> createTextParticle(int n, int x, int y, int delay) {
    if (!draw_particles) return std::make_shared<TTextParticle>();
    auto p = wordParticle(n, x, y, delay);
    p->sc = 0.4f;
    p->aSpeed = 0.05f;
    p->perSpeed = 0.05f;
    p->opoznienieFadeInAndOut = 100;
    putInto(p, textParticlesTarget());
    return p;
}

std::shared_ptr<TTextParticle> createTextParticle2(int n, int x, int y, int delay, float scale) {
    if (!draw_particles) return std::make_shared<TTextParticle>();
    auto p = wordParticle(n, x, y, delay);
    p->sc = scale;
    // perSpeed keeps the class default of 0.01, so the wobble lasts about 100 updates at delta 1,
    // against about 20 in createTextParticle.
    p->aSpeed = 0.03f;
    putInto(p, textParticlesTarget());
    return p;
}

std::shared_ptr<TParticle> createSantaParticle(int x, int y, TParticleList* list) {
    auto p = std::make_shared<TParticle>();
    if (!draw_particles) return p;
    p->n = 2;
    p->x = static_cast<float>(x);
    p->y = static_cast<float>(y);
    p->fadeInAndOut = 1;
    p->startTime = plat::millisecs();  // at once, on either side of the clock's wrap
    p->ax = static_cast<float>(plat::rnd(-0.05, 0.05));
    p->ay = static_cast<float>(plat::rnd(0.5, 1.0));
    // Rises only to half opacity, holds for the default 800 ms and then fades out, because
    // fadeInAndOut is 1.
    p->a = 0.2f;
    p->da = 0.5f;
    p->aSpeed = 0.03f;
    p->s = 0.5f;
    p->ds = 1.f;
    p->sSpeed = 0.02f;
    p->b = plat::Blend::Light;
    const int cr = plat::rand(200, 255);
    const int cg = plat::rand(200, 255);
    p->rgb = createRGB(cr, cg, 0);
    putInto(p, orGlobal(list));
    return p;
}

std::shared_ptr<TParticle> createSummaryParticle(int x, int y, int delay, TParticleList* list, int spreadX,
                                                 int spreadY) {
    auto p = std::make_shared<TParticle>();
    if (!draw_particles) return p;
    // The spread is two-sided in x but goes only downward from y: with spreads 50 and 20 at (100,
    // 100), x lies in 50 to 150 and y in 100 to 120.
    const double offX = plat::rnd(-spreadX, spreadX);
    const double offY = plat::rnd(0, spreadY);
    p->x = static_cast<float>(x + offX);
    p->y = static_cast<float>(y + offY);
    p->n = plat::rand(2, 3);
    p->ax = static_cast<float>(plat::rnd(-0.5, 0.5));
    p->ay = static_cast<float>(plat::rnd(-0.5, 0.5));
    p->a = 1.f;
    p->da = 0.f;
    p->aSpeed = 0.03f;
    p->s = 1.f;
    p->ds = 2.f;
    p->sSpeed = 0.01f;
    p->b = plat::Blend::Light;
    // Without a colour the particle is drawn white, so the burst mixes white and yellowish stars.
    if (plat::rand(0, 1) == 1) {
        const int cr = plat::rand(200, 250);
        const int cg = plat::rand(200, 250);
        p->rgb = createRGB(cr, cg, 0);
    }
    p->startTime = plat::clockAdd(plat::millisecs(), delay);
    // With a null list the particle is still returned but belongs to no list, so no walker reaches
    // it.
    putInto(p, list);  // this creator has no default list
    return p;
}
