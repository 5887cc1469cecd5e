// Destroy sparks of tiles, rising points, chain links, plate fragments and the vanish mark.
#include "match3/TileParticles.h"

#include "platform/Clock.h"
#include "platform/Draw.h"
#include "platform/Rng.h"

namespace {

// Spark positions around the cell centre: x in [lo, hw], y in [lo', hw] (hw for both upper
// bounds), then 4 units up.
struct SparkArea {
    float cx, cy;
    // The order of these fields matters: members are initialised in declaration order, and lo is
    // computed from hw.
    int hw, lo, loY;

    // A 42 by 42 tile gives hw 21 and both lower bounds -10, so offsets run from -10 to 21 and the
    // sparks lean right and down of the centre.
    explicit SparkArea(const TTileSpot& t)
        : cx(t.constX),
          cy(t.constY),
          hw(plat::truncToInt(t.tileW * 0.5f)),
          lo(-(hw / 2)),
          loY(-(plat::truncToInt(t.tileH * 0.5f) / 2)) {}

    // Each call draws a new random number, so callers keep the result in a local when they need
    // the same position again.
    int x(int shift = 0) const {
        const int d = plat::rand(lo, hw);
        return plat::truncToInt(cx + d + shift);
    }
    int y() const {
        const int d = plat::rand(loY, hw);
        return plat::truncToInt(cy + d - 4);
    }
};

std::shared_ptr<TRGB> red(int v) { return createRGB(v, 0, 0); }
std::shared_ptr<TRGB> yellow(int v) { return createRGB(v, v, 0); }

// One spark with its own position and picture, flying at `speed` along one axis.
void directedSpark(const SparkArea& area, const std::shared_ptr<TRGB>& colour, bool horizontal, double lo,
                   double hi) {
    // The random values are drawn into locals one by one because C++ does not fix the order in
    // which call arguments are evaluated. This keeps the sequence of draws the same everywhere.
    const int px = area.x();
    const int py = area.y();
    const int pic = plat::rand(2, 4);
    const float speed = static_cast<float>(plat::rnd(lo, hi));
    createLightParticleDirected(pic, px, py, 0, horizontal ? speed : 0.f, horizontal ? 0.f : speed, colour,
                                plat::Blend::Light, particlesList.get());
}

// A cell with a kind gives ten sparks, four red and yellow pairs plus two uncoloured ones; a cell
// without a kind gives only the last two.
void lineSparks(const TTileSpot& t, bool horizontal) {
    const SparkArea area(t);
    if (t.hasKind) {
        for (int pair = 1; pair <= 4; ++pair) {
            // Pairs 1 and 2 fly toward negative coordinates (left or up), pairs 3 and 4 the
            // opposite way. No speed falls between -0.5 and 0.5, so every spark visibly leaves the
            // cell.
            const double lo = pair <= 2 ? -0.9 : 0.5;
            const double hi = pair <= 2 ? -0.5 : 0.9;
            // One brightness is shared by the red and the yellow spark of a pair.
            const int v = plat::rand(200, 250);
            directedSpark(area, red(v), horizontal, lo, hi);
            directedSpark(area, yellow(v), horizontal, lo, hi);
        }
    }
    directedSpark(area, nullptr, horizontal, -0.9, -0.5);
    directedSpark(area, nullptr, horizontal, 0.5, 0.9);
}

// The chain link and the plate fragment: flies up, turns, falls and fades.
std::shared_ptr<TParticle> fallingPiece(int picture, int x, int y, int delay) {
    // With particles switched off the caller still gets an object, never null, but it is in no
    // list.
    if (!draw_particles) return std::make_shared<TParticle>();
    auto p = std::make_shared<TParParticle>();
    p->n = picture;
    p->x = static_cast<float>(x);
    p->y = static_cast<float>(y);
    // The side is chosen first and the speed second, which keeps sideways speed at 0.5 or more, so
    // no piece goes straight up.
    const int left = plat::rand(0, 1);
    p->ax = static_cast<float>(left == 1 ? plat::rnd(-1.0, -0.5) : plat::rnd(0.5, 1.0));
    p->ay = -static_cast<float>(plat::rnd(1.0, 2.0));
    p->ayAd = -0.1f;  // 0.1 more downward speed per update
    p->a = 1.f;
    p->da = 0.f;
    p->aSpeed = 0.008f;
    p->fadeInAndOut = 1;
    p->opoznienieFadeInAndOut = 800;
    p->s = 1.f;
    p->ds = 1.f;
    p->sSpeed = 0.03f;
    p->rSpeed = 8.f;
    p->b = plat::Blend::Alpha;
    p->startTime = plat::clockAdd(plat::millisecs(), delay);
    // Without a target list the piece is returned but belongs to no list.
    if (TParticleList* l = chainParticlesTarget()) {
        p->list = l;
        l->addLast(p);
    }
    return p;
}

// The caller's list wins over the shared one; if neither exists, the particle stays unlisted.
void putInto(const std::shared_ptr<TParticle>& p, TParticleList* list) {
    TParticleList* l = list ? list : particlesList.get();
    if (!l) return;
    p->list = l;
    l->addLast(p);
}

}  // namespace

void tileDestroyParticles(int destroyType, const TTileSpot& t) {
    switch (destroyType) {
        case -1:
            return;
        case 1:
            tileParticlesHorizontal(t);
            return;
        case 2:
            tileParticlesVertical(t);
            return;
        case 4:
            tileParticlesBomb(t);
            return;
        default:  // 0, 3 and any other value
            tileParticlesSimple(t);
            return;
    }
}

void tileParticlesSimple(const TTileSpot& t) {
    const SparkArea area(t);
    // The two draws are independent, and each succeeds on one value of three, so a tile may give
    // two sparks, one or none. The first spark takes the kind's colour and therefore needs a kind.
    const int first = plat::rand(0, 2);
    if (first == 1 && t.hasKind) {
        const int px = area.x(-4);
        const int py = area.y();
        createLightParticle(2, px, py, 0, t.rgb, plat::Blend::Light, particlesList.get());
    }
    const int second = plat::rand(0, 2);
    if (second == 1) {
        const int px = area.x(-4);
        const int py = area.y();
        createLightParticle(2, px, py, 0, nullptr, plat::Blend::Light, particlesList.get());
    }
}

void tileParticlesHorizontal(const TTileSpot& t) { lineSparks(t, true); }
void tileParticlesVertical(const TTileSpot& t) { lineSparks(t, false); }

void tileParticlesBomb(const TTileSpot& t) {
    // Half of the calls end here with no sparks; the others make six, whether or not the cell
    // holds a kind.
    if (plat::rand(0, 1) != 0) return;
    const SparkArea area(t);
    for (int pair = 0; pair < 3; ++pair) {
        const int v = plat::rand(200, 250);
        for (const auto& colour : {yellow(v), red(v)}) {
            const int pic = plat::rand(2, 4);
            const int px = area.x();
            const int py = area.y();
            auto p = createLightParticle(pic, px, py, 0, colour, plat::Blend::Light, particlesList.get());
            // The spark is dimmed after creation, so the maker must return an object even when
            // particles are switched off.
            p->a = 0.7f;
        }
    }
}

std::array<TDim, 9> plateFragmentDims(float x, float y, float w) {
    std::array<TDim, 9> dims;
    const float left = x - w / 2;
    const float top = y - w / 2;
    for (int k = 0; k < 9; ++k) {
        // k % 3 is the column and k / 3 the row, with steps of 8 pixels. For x 100 and w 42 the
        // left edge is 79 and the columns are 87, 95 and 103. The width serves for both axes.
        dims[static_cast<std::size_t>(k)].x = static_cast<float>(plat::truncToInt(left + 8 * (k % 3 + 1)));
        dims[static_cast<std::size_t>(k)].y = static_cast<float>(plat::truncToInt(top + 8 * (k / 3 + 1)));
    }
    return dims;
}

std::array<TDim, 9> goldPlateFragmentDims(float x, float y, float w) {
    static const int offsets[9][2] = {{6, 6},   {18, 6}, {29, 6},  {6, 17}, {17, 17},
                                      {28, 17}, {6, 28}, {17, 28}, {28, 28}};
    std::array<TDim, 9> dims;
    // The corner is truncated before the whole-number offsets are added. For x 100 and w 42 it is
    // 83, so the middle fragment, offset 17, lands at 100, on the tile's own position.
    const int x0 = plat::truncToInt(x + 4 - w / 2);
    const int y0 = plat::truncToInt(y + 4 - w / 2);
    for (std::size_t k = 0; k < 9; ++k) {
        dims[k].x = static_cast<float>(x0 + offsets[k][0]);
        dims[k].y = static_cast<float>(y0 + offsets[k][1]);
    }
    return dims;
}

std::shared_ptr<TParticle> createPointsParticle(int picture, int x, int y, TParticleList* list, int delay) {
    auto p = std::make_shared<TParticle>();
    if (!draw_particles) return p;
    p->n = picture;
    p->x = static_cast<float>(x);
    p->y = static_cast<float>(y);
    p->ax = 0.f;
    // A small constant upward speed with no sideways part makes the picture rise straight up.
    // Scale and its target are both 1, so its size does not change.
    p->ay = -0.2f;
    p->s = 1.f;
    p->ds = 1.f;
    p->a = 0.f;
    p->da = 1.f;
    p->aSpeed = 0.07f;
    p->fadeInAndOut = 1;
    p->opoznienieFadeInAndOut = 300;
    p->b = plat::Blend::Alpha;
    // The delay moves the start time, so several pictures created together can appear one after
    // another.
    p->startTime = plat::clockAdd(plat::millisecs(), delay);
    putInto(p, list);
    return p;
}

std::shared_ptr<TParticle> createChainParticle(int x, int y, int delay) {
    return fallingPiece(21, x, y, delay);
}

std::shared_ptr<TParticle> createPlateParticle(int picture, int x, int y, int delay) {
    return fallingPiece(picture, x, y, delay);
}

std::shared_ptr<TParticle> createSpecParticle(int picture, int x, int y, TParticleList* list) {
    auto p = std::make_shared<TParticle>();
    if (!draw_particles) return p;
    p->n = picture;
    p->x = static_cast<float>(x);
    p->y = static_cast<float>(y);
    // The mark starts at one and a half times its size and shrinks toward half, turning as it
    // fades in and out. It takes no delay and starts at once.
    p->s = 1.5f;
    p->ds = 0.5f;
    p->sSpeed = 0.005f;
    p->a = 0.f;
    p->da = 1.f;
    p->aSpeed = 0.03f;
    p->fadeInAndOut = 1;
    p->opoznienieFadeInAndOut = 800;
    p->rSpeed = 8.f;
    p->b = plat::Blend::Alpha;
    p->startTime = plat::millisecs();
    putInto(p, list);
    return p;
}
