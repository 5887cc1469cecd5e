// The floor of the start-up time: reading and decoding every picture file the start-up loads
// (the objects' constructors and the seven loading steps), and nothing else. The list is taken
// from one headless start-up with the built resource folder; the benchmark then decodes those
// files again, as the real start-up's share that no loading order can save.
#include <benchmark/benchmark.h>

#include "GameBench.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/Startup.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/Picture.h"
#include "platform/Platform.h"

namespace {

namespace fs = std::filesystem;

std::vector<UString> g_pictures;  // every picture file read at start-up, in order
long long g_bytes = 0;

void BM_DecodeStartupPictures(benchmark::State& state) {
    for (auto _ : state) {
        int decoded = 0;
        for (const UString& p : g_pictures) {
            plat::Pixmap pm;
            if (plat::decodeImageFile(p, pm)) ++decoded;
            benchmark::DoNotOptimize(pm);
        }
        state.counters["pictures"] = static_cast<double>(decoded);
    }
    state.counters["files read"] = static_cast<double>(g_pictures.size());
    state.counters["MB"] = static_cast<double>(g_bytes) / 1e6;
}
BENCHMARK(BM_DecodeStartupPictures)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    return gamebench::runAfterStartUp(
        argc, argv, "qm-bench-startup-home",
        [] {
            plat::setPictureReadObserver([](const UString& p) {
                g_pictures.push_back(plat::fromUtf8(fs::absolute(plat::toUtf8(p)).string()));
            });
        },
        [] {
            plat::setPictureReadObserver(nullptr);
            for (const UString& p : g_pictures) {
                std::error_code ec;
                const auto n = fs::file_size(plat::toUtf8(p), ec);
                if (!ec) g_bytes += static_cast<long long>(n);
            }
        });
}
