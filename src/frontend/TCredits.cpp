// The credits (to be filled in: the lines of the credits file over the background picture).
#include "frontend/TCredits.h"

std::unique_ptr<TCredits> credits;

TCredits::TCredits() { id = U"Credits"; }
TCredits::~TCredits() = default;

void TCredits::setup() {}
void TCredits::draw() {}
void TCredits::update() {}
void TCredits::prepare() {}
int TCredits::mainLoop() { return 0; }
