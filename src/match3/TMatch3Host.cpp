// The game screen's side of the board: counters, event flags, particle lists and the move hint.
#include "match3/TMatch3Host.h"

#include "framework/TParticle.h"
#include "match3/TLevel.h"
#include "match3/TTileMatch.h"

TMatch3Host* match3Host = nullptr;

TMatch3Host::TMatch3Host()
    : pointsParticles(std::make_shared<TParticleList>()),
      chainParticles(std::make_shared<TParticleList>()),
      textParticles(std::make_shared<TParticleList>()),
      tileMatch(std::make_shared<TTileMatch>()) {
    // Word particles, chain links and plate fragments go to the registered host's lists.
    if (!gameTextParticles)
        gameTextParticles = [] { return match3Host ? match3Host->textParticles.get() : nullptr; };
    if (!gameChainParticles)
        gameChainParticles = [] { return match3Host ? match3Host->chainParticles.get() : nullptr; };
}

TMatch3Host::~TMatch3Host() {
    if (match3Host == this) match3Host = nullptr;
}

void TMatch3Host::setMatch(int r1, int c1, int r2, int c2, const UString& kier) {
    if (!tileMatch || tileMatch->start == 1 || !level) return;
    // Cells outside the board (a damaged tutorial file) arm nothing.
    if (!level->inGrid(r1, c1) || !level->inGrid(r2, c2)) return;
    tileMatch->tile1 = level->cellRef(r1, c1);
    tileMatch->tile2 = level->cellRef(r2, c2);
    tileMatch->reset();
    tileMatch->kier = kier;
}
