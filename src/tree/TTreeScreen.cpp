// The tree screen (to be filled in: the shop, the ornaments and the scene).
#include "tree/TTreeScreen.h"

std::unique_ptr<TTreeScreen> treeScreen;

TTreeScreen::TTreeScreen() { id = U"TreeScreen"; }
TTreeScreen::~TTreeScreen() = default;

void TTreeScreen::setup() {}
void TTreeScreen::draw() {}
void TTreeScreen::update() {}
void TTreeScreen::setDayTree() {}
void TTreeScreen::setNightTree() {}
void TTreeScreen::drawFromOther() {}
void TTreeScreen::updateFromOther() {}
UString TTreeScreen::mainLoop() { return U"MAIN-GAME"; }
