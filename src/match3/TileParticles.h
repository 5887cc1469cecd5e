// The sparks and pieces of removed tiles: destroy sparks by destroy type, rising points, chain
// links, plate fragments and their positions, and the vanish mark.
#pragma once

#include <array>
#include <memory>

#include "framework/TParticle.h"
#include "framework/TDim.h"

// What the destroy sparks need to know about one tile; TTile's particle makers fill it in.
struct TTileSpot {
    float constX = 0.f;  // cell centre
    float constY = 0.f;
    float tileW = 42.f;  // getTileWidth / getTileHeight
    float tileH = 42.f;
    bool hasKind = false;       // the cell holds a tile kind
    std::shared_ptr<TRGB> rgb;  // the kind's spark colour; none: white
};

// TTile.generateDestroyParticles: -1 nothing; 0 and 3 simple; 1 horizontal; 2 vertical;
// 4 bomb; any other value simple.
void tileDestroyParticles(int destroyType, const TTileSpot& t);
void tileParticlesSimple(const TTileSpot& t);      // TTile.particles_simple
void tileParticlesHorizontal(const TTileSpot& t);  // TTile.particles_horizontal
void tileParticlesVertical(const TTileSpot& t);    // TTile.particles_vertical
void tileParticlesBomb(const TTileSpot& t);        // TTile.particles_bomb

// The nine fragment positions of a plate picture (row-major, only x and y set), from the tile
// position and w = getTileWidth: TTile.get3on3dimsTab (purple) and get3on3golddimsTab (gold).
std::array<TDim, 9> plateFragmentDims(float x, float y, float w);
std::array<TDim, 9> goldPlateFragmentDims(float x, float y, float w);

// Rising points picture (fade in, 300 ms hold, fade out); a null list means particlesList.
std::shared_ptr<TParticle> createPointsParticle(int picture, int x, int y, TParticleList* list, int delay);
// A chain link (picture 21) that flies up and falls, into the game screen's chain list.
std::shared_ptr<TParticle> createChainParticle(int x, int y, int delay);
// A plate fragment: the chain link with another picture.
std::shared_ptr<TParticle> createPlateParticle(int picture, int x, int y, int delay);
// The spinning, shrinking mark of a vanished tile; a null list means particlesList.
std::shared_ptr<TParticle> createSpecParticle(int picture, int x, int y, TParticleList* list = nullptr);
