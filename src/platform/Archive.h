// Unpacking a ZIP archive into a fresh folder, entry by entry, with every entry kept inside it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/UString.h"

namespace plat {

struct UnpackLimits {
    std::int64_t maxEntries = 1000;
    std::uint64_t maxTotalBytes = 64ull << 20;  // uncompressed, counted as it is written
    std::uint64_t maxFileBytes = 16ull << 20;
    int maxDepth = 8;
};

// True for a relative entry name that stays inside the folder: no absolute path, no backslash,
// no "." or ".." component, no empty component (but a trailing "/" for folders), printable
// characters only.
bool safeEntryName(const std::string& name);

// Creates `dir` (it must not exist yet) and writes every entry of the archive into it: regular
// files and folders only (a symlink or device entry refuses the archive), within the limits.
// On any failure `dir` is removed again and false returned with the reason in `error`.
// Touches no state of this layer besides the files, so it may run on a worker thread.
bool unpackZip(const UString& archive, const UString& dir, const UnpackLimits& limits, std::string* error);

}  // namespace plat
