// The resume dialogs: three buttons over the caller's screen, Escape leaves.
#include "frontend/TQuestContinue.h"

#include "framework/Folders.h"
#include "framework/TParticle.h"
#include "gui/TGui.h"
#include "platform/Draw.h"
#include "platform/Input.h"

// Both dialogs share one loop and differ in the layout path handed over here, which setup loads
// later. Each frame runs first, then buttons and Escape are read; a choice stores its answer in
// wynik and raises _exit, which ends the loop.
TContinueDialog::TContinueDialog(UString layout) : layout_(std::move(layout)) {}
TContinueDialog::~TContinueDialog() = default;

TQuestContinue::TQuestContinue() : TContinueDialog(U"gfx/gui/resume/resume_quest.gui") { id = U"QuestContinue"; }
TFreePlayContinue::TFreePlayContinue() : TContinueDialog(U"gfx/gui/resume/resume_free_play.gui") {
    id = U"FreePlayContinue";
}

void TContinueDialog::setup() { Gui = loadGui(bDir + layout_); }

void TContinueDialog::prepare(TEkran* behind) {
    ekran = behind;
    wynik.clear();
    // The object can be run again, and a flag left over from the last run would end the loop after
    // its first frame.
    _exit = 0;
}

UString TContinueDialog::mainLoop(TEkran* behind) {
    prepare(behind);
    for (;;) {
        runFrame(*this);
        _controlGUI();
        // Escape is read after the buttons, so it wins within a frame: resume sets "RESUME", then
        // goExit clears it and the caller gets an empty answer.
        _controlKEYBOARD();
        if (_exit != 0) return wynik;
    }
}

void TContinueDialog::_controlGUI() {
    if (!Gui) return;
    if (Gui->clickedItem(U"resume")) goResume();
    if (Gui->clickedItem(U"new")) goStartNew();
    if (Gui->clickedItem(U"exit")) goExit();
}

void TContinueDialog::_controlKEYBOARD() {
    if (plat::keyHit(plat::VK::Escape) > 0) goExit();
}

void TContinueDialog::goExit() {
    // An empty result is the answer for leaving.
    wynik.clear();
    _exit = 1;
}

void TContinueDialog::goResume() {
    wynik = U"RESUME";
    _exit = 1;
}

void TContinueDialog::goStartNew() {
    wynik = U"NEW";
    _exit = 1;
}

void TContinueDialog::update() {
    _updateSystem();
    _updateFade();
    _updateAlpha();
    _updateEmitters();
    _updateParticles(particlesList.get());
    _updateGui();
}

void TContinueDialog::draw() {
    _drawBack();
    _drawGui();
    _drawParticles(particlesList.get());
    _drawFade();
}

void TContinueDialog::_drawBack() {
    // With no screen behind, nothing is drawn under the layout.
    if (ekran) ekran->draw();
}
