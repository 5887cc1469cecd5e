// Plays every quest board with the engine's automatic player and with the plate-aiming player,
// several seeds each, and prints what the level generator needs to set the time limits:
//   qm_level_calibrate RESOURCE_DIR [SEEDS] > tools/levels/calibration.txt
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "GreedyPlayer.h"
#include "framework/Folders.h"
#include "screen/TGlobalSnd.h"
#include "framework/TMouse.h"
#include "match3/TLevelManager.h"
#include "match3/TTileMatch.h"

namespace {

// Sets up the game's globals without a window, then takes the boards set by set and runs the two
// players on each, once per seed. Both runs of a seed start from the same random state and a
// freshly loaded board, so their figures can be compared. The results gather in per-board vectors,
// which quantile() reduces to one printed line before the next board starts.
class SilentSnd : public TGlobalSnd {
public:
    using TGlobalSnd::playMySound;
    void playMySound(const UString&) override {}
};

// The value below which the given share of the samples lies (0.5: the median).
template <class T>
T quantile(std::vector<T> v, double share) {
    // Sorts its own copy, so the caller's order stays. With 15 samples, 0.5 picks index 7 (the
    // middle one) and 0.8 index 12; the clamp covers a share of 1. The samples must not be empty,
    // or size() - 1 wraps round.
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(share * static_cast<double>(v.size())))];
}

void prepare(TAutoPlayer& p) {
    p.tileMatch = std::make_shared<TTileMatch>();
    p.pointsParticles = std::make_shared<TParticleList>();
    p.chainParticles = std::make_shared<TParticleList>();
    p.textParticles = std::make_shared<TParticleList>();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s RESOURCE_DIR [SEEDS]\n", argv[0]);
        return 2;
    }
    // Text that is not a number reads as 0 and is raised to 1, so quantile() has at least one
    // sample.
    const int seeds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    plat::headless::enable();
    plat::headless::setClock(100000);
    delta = 1.f;
    bDir = plat::fromUtf8(std::string(argv[1]) + "/");
    createTileCatalogues();
    loadTiles();
    loadTilesBacks();
    loadBonusy();
    loadBackGrounds();
    particlesList = std::make_unique<TParticleList>();
    draw_particles = 0;
    globalSnd = std::make_unique<SilentSnd>();
    mouse = std::make_unique<TMouse>();
    TLevelManager mgr;
    mgr.setup();
    std::printf("# level random_moves greedy_moves greedy_moves_p80 greedy_seconds greedy_seconds_p80 "
                "greedy_worst_moves greedy_wins (medians unless marked; %d seeds)\n", seeds);
    int number = 0;
    for (const auto& z : mgr.zestawyQuest)
        for (std::size_t i = 0; i < z->levels.size(); ++i) {
            ++number;
            std::vector<int> rnd, gm, worst;
            std::vector<double> gs;
            int wins = 0;
            for (int s = 1; s <= seeds; ++s) {
                {
                    plat::seedRnd(static_cast<std::uint64_t>(number * 1000 + s));
                    // atRest() waits for the shared flying list to empty, so tiles left from a run
                    // cut short would hold up this one.
                    resetFlyingTiles();
                    TAutoPlayer p;
                    prepare(p);
                    auto res = p.play(mgr.QUEST_loadLevel(z->id, static_cast<int>(i) + 1), 1500, 400000);
                    // A loss counts as 9999, above the budget of 1500 moves, so it sorts after
                    // every win.
                    rnd.push_back(res.won ? res.moves : 9999);
                }
                {
                    plat::seedRnd(static_cast<std::uint64_t>(number * 1000 + s));
                    resetFlyingTiles();
                    TGreedyPlayer p;
                    prepare(p);
                    auto res = p.playGreedy(mgr.QUEST_loadLevel(z->id, static_cast<int>(i) + 1), 1500, 400000);
                    wins += res.won;
                    gm.push_back(res.won ? res.moves : 9999);
                    gs.push_back(res.frames * p.frameMs / 1000.0);
                }
                // begin() pointed this at a player that is now destroyed.
                match3Host = nullptr;
            }
            std::printf("%s %d %d %d %.1f %.1f %d %d\n", plat::toUtf8(z->levels[i]->url).c_str(), quantile(rnd, 0.5),
                        quantile(gm, 0.5), quantile(gm, 0.8), quantile(gs, 0.5), quantile(gs, 0.8),
                        *std::max_element(gm.begin(), gm.end()), wins);
            std::fflush(stdout);
        }
    resetFlyingTiles();
    globalSnd.reset();
    mouse.reset();
    return 0;
}
