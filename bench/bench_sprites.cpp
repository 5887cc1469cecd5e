// Sprite throughput of the drawing layer: 2,000 sprites a frame from 20 pictures, in a real
// window when DISPLAY is set (Xvfb in CI), else on the headless backend. Reports the draw calls
// of each frame against the number of picture changes, and the time per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "platform/Draw.h"
#include "platform/Headless.h"
#include "platform/Platform.h"

namespace {

constexpr int kSprites = 2000;
constexpr int kPictures = 20;

struct Scene {
    std::vector<plat::PictureRef> pics;
    bool windowed = false;
};

Scene& scene() {
    static Scene s = [] {
        Scene sc;
        const char* display = std::getenv("DISPLAY");
        sc.windowed = display && *display;
        if (!sc.windowed) plat::headless::enable();
        plat::init();
        if (!plat::graphics(1024, 768, 0, 60) && sc.windowed) sc.windowed = false;
        plat::setVirtualResolution(800, 600);
        plat::setViewport(0, 0, 800, 600);
        for (int i = 0; i < kPictures; ++i) {
            plat::Pixmap pm;
            pm.w = pm.h = 32;
            pm.rgba.assign(32 * 32, 0x80000000u | static_cast<std::uint32_t>(i * 12) << 8 | 0xFFu);
            sc.pics.push_back(plat::pictureFromPixmap(pm, plat::ImgFlag::Filtered | plat::ImgFlag::Mipmapped));
        }
        return sc;
    }();
    return s;
}

// pictureOf(i) picks the picture of sprite i; every sprite gets its own colour, alpha, scale
// and rotation, which must not break a batch.
template <class PictureOf>
void runFrames(benchmark::State& state, PictureOf pictureOf, int pictureChanges) {
    Scene& sc = scene();
    for (auto _ : state) {
        plat::setClsColor(0, 0, 0);
        plat::cls();
        for (int i = 0; i < kSprites; ++i) {
            plat::setColor(255, 128 + i % 128, 255);
            plat::setAlpha(0.5f + static_cast<float>(i % 10) / 20.f);
            plat::setScale(1.f + static_cast<float>(i % 5) * 0.1f, 1.f);
            plat::setRotation(static_cast<float>(i % 360));
            plat::drawImage(sc.pics[static_cast<std::size_t>(pictureOf(i))], static_cast<float>((i * 37) % 780),
                            static_cast<float>((i * 53) % 580));
        }
        plat::flip(false);
    }
    const plat::FrameStats st = plat::lastFrameStats();
    state.counters["draw_calls"] = st.drawCalls;
    state.counters["picture_changes"] = pictureChanges;
    state.counters["quads"] = st.quads;
    state.counters["windowed"] = sc.windowed ? 1 : 0;
    if (st.drawCalls > pictureChanges) state.SkipWithError("more draw calls than picture changes");
}

void BM_SpritesGroupedByPicture(benchmark::State& state) {
    runFrames(state, [](int i) { return i / (kSprites / kPictures); }, kPictures);
}

void BM_SpritesPictureChangesEverySprite(benchmark::State& state) {
    runFrames(state, [](int i) { return i % kPictures; }, kSprites);
}

}  // namespace

BENCHMARK(BM_SpritesGroupedByPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesPictureChangesEverySprite)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
