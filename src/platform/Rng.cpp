// The seeded generator (xoshiro256** seeded through splitmix64) and trigonometry in degrees.
#include "platform/Rng.h"

#include <cmath>
#include <numbers>

namespace plat {

namespace {

// One generator state, shared by the whole process, feeds both the integer and the real draws, so
// each draw shifts what later calls to either return. seedRnd restarts the sequence. rand goes
// through below, which may use up more than one value, while rnd takes exactly one. The degree
// functions keep no state.
struct Xoshiro256 {
    std::uint64_t s[4];

    static std::uint64_t splitmix(std::uint64_t& x) {
        std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    void seed(std::uint64_t v) {
        // splitmix advances v by reference, so the four words differ even for seed 0. An all-zero
        // state would yield zeros forever.
        for (auto& w : s) w = splitmix(v);
    }
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t next() {
        const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 45);
        return result;
    }
};

Xoshiro256& gen() {
    // Seeded with 0 on first use, so draws made before seedRnd are repeatable too.
    static Xoshiro256 g = [] {
        Xoshiro256 x{};
        x.seed(0);
        return x;
    }();
    return g;
}

// Uniform in [0, n) without modulo bias (Lemire's multiply-and-reject); n > 0.
std::uint64_t below(std::uint64_t n) {
    unsigned __int128 m = static_cast<unsigned __int128>(gen().next()) * n;
    std::uint64_t low = static_cast<std::uint64_t>(m);
    if (low < n) {
        // This is 2^64 mod n, always below n, so the costly division is skipped when low >= n. For
        // n = 6 it is 4: low halves 0 to 3 are redrawn.
        const std::uint64_t threshold = (0 - n) % n;
        while (low < threshold) {
            m = static_cast<unsigned __int128>(gen().next()) * n;
            low = static_cast<std::uint64_t>(m);
        }
    }
    return static_cast<std::uint64_t>(m >> 64);
}

constexpr double kDegToRad = std::numbers::pi / 180.0;

}  // namespace

void seedRnd(std::uint64_t seed) { gen().seed(seed); }

int rand(int lo, int hi) {
    if (lo > hi) return lo;
    // Widened to 64 bits because the full int range spans 2^32 values. For 1 to 6 the span is 6
    // and below gives 0 to 5.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(below(span)));
}

double rnd(double lo, double hi) {
    if (!(lo < hi)) return lo;  // also NaN bounds
    // The top 53 bits fit a double exactly, so u cannot round up to 1.
    const double u = static_cast<double>(gen().next() >> 11) * 0x1.0p-53;  // [0, 1)
    double v = lo + (hi - lo) * u;
    if (v >= hi) v = std::nextafter(hi, lo);  // rounding may reach hi for wide ranges
    if (v < lo) v = lo;
    return v;
}

namespace {
// Angles are reduced to [0, 360) first so that whole quarter turns give exact 0 and +-1: at 0, 90,
// 180 and 270 degrees the function's value is exact[0..3].
double exactAtQuarterTurns(double deg, const double (&exact)[4], double (*f)(double)) {
    if (!std::isfinite(deg)) return std::nan("");
    double r = std::fmod(deg, 360.0);
    // fmod keeps the sign of deg: -90 becomes 270 and picks exact[3].
    if (r < 0) r += 360.0;
    for (int q = 0; q < 4; ++q)
        if (r == 90.0 * q) return exact[q];
    return f(r * kDegToRad);
}
}  // namespace

double sinD(double deg) {
    static constexpr double exact[4] = {0.0, 1.0, 0.0, -1.0};
    return exactAtQuarterTurns(deg, exact, [](double rad) { return std::sin(rad); });
}

double cosD(double deg) {
    static constexpr double exact[4] = {1.0, 0.0, -1.0, 0.0};
    return exactAtQuarterTurns(deg, exact, [](double rad) { return std::cos(rad); });
}

double atan2D(double y, double x) {
    double d = std::atan2(y, x) / kDegToRad;
    // atan2 gives -pi for a negative zero y with negative x; folding it keeps -180 out of the
    // range.
    if (d <= -180.0) d = 180.0;
    return d;
}

}  // namespace plat
