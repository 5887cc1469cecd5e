// The one seeded random generator (our own algorithm: the same sequence with every compiler)
// and trigonometry in degrees.
#pragma once

#include <cstdint>

namespace plat {

void seedRnd(std::uint64_t seed);
// Integer in [lo, hi], both ends included; lo > hi returns lo without drawing.
int rand(int lo, int hi);
// Real in [lo, hi); lo >= hi returns lo without drawing.
double rnd(double lo, double hi);

double sinD(double deg);
double cosD(double deg);
double atan2D(double y, double x);  // degrees, (-180, 180]

}  // namespace plat
