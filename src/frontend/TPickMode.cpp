// The pick-mode dialog (to be filled in: its layout, keys and fades).
#include "frontend/TPickMode.h"

std::unique_ptr<TPickMode> pickMode;

TPickMode::TPickMode() { id = U"PickMode"; }
TPickMode::~TPickMode() = default;

void TPickMode::setup() {}
void TPickMode::draw() {}
void TPickMode::update() {}
void TPickMode::prepare() {}
int TPickMode::mainLoop() { return 1; }
