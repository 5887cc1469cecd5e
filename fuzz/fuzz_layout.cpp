// Fuzz target: the layout reader builds widgets, fonts and themes from any text, then the
// container is updated and drawn once on the headless backend.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#include "framework/TDeltaTime.h"
#include "framework/TMouse.h"
#include "gui/TGui.h"
#include "gui/TText.h"
#include "gui/TTheme.h"
#include "platform/Draw.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/Platform.h"

#include "SlowestInput.h"

namespace {

// The blocks of tokens written back as layout text: every token quoted, a closing brace after
// each block that the reader closed (or could close). Empty when a token cannot be written as
// it is (a double quote in it, or ends the reader would trim).
UString writeBlocks(const std::vector<TTokenList>& blocks) {
    UString out;
    for (const auto& b : blocks) {
        int depth = 0;
        for (const UString& t : b) {
            if (t.empty() || t.find(U'"') != UString::npos || t.front() <= 32 || t.back() <= 32) return UString();
            out += U"\"" + t + U"\" ";
            if (t == U"{") ++depth;
            if (t == U"}") --depth;
        }
        if (depth == 1) out += U"}\n";
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QM_NO_DIALOGS", "1", 1);
    plat::headless::Options o;
    o.flipCap = INT64_MAX;  // one flip per input, for as many inputs as the run takes
    plat::headless::enable(o);
    plat::init();
    // Relative paths of the inputs resolve in an empty folder of their own. A process that only
    // starts jobs stays where it is, so the jobs' logs land where the campaign was started.
    bool startsJobs = false;
    for (int i = 1; i < *argc; ++i) {
        const std::string_view a((*argv)[i]);
        if (a.rfind("-jobs=", 0) == 0 || a.rfind("-workers=", 0) == 0) startsJobs = true;
    }
    if (!startsJobs) {
        const auto dir = std::filesystem::temp_directory_path() / "qm-fuzz-layout";
        std::filesystem::create_directories(dir);
        plat::changeDir(plat::fromUtf8(dir.string()));
    }
    mouse = std::make_unique<TMouse>();
    delta = 1.f;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SlowestInputWatch watch(data, size);
    const UString text = plat::decodeText(std::string_view(reinterpret_cast<const char*>(data), size));
    {
        // Read, written back and read again, the layout gives the same blocks of tokens.
        TGui g;
        const auto blocks = g.stworzListyTokenow(text);
        const UString again = writeBlocks(blocks);
        if (!again.empty() && g.stworzListyTokenow(again) != blocks) abort();
        g.LoadText(text);
        mouse->x = 10;
        mouse->y = 10;
        mouse->leftPressed = 1;
        g.update();
        g.draw();
        plat::flip(false);
    }
    TTheme::_theme.reset();
    PLX_ThemesList.clear();
    TPLXFont::_fontsList.clear();
    plat::setFont(nullptr);
    plat::headless::clearRecords();
    return 0;
}
