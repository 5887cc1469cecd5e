// The launcher's package description "launcher.dat" and the update server's reply: readers that
// touch no screen state (the update checks a downloaded package with them on a worker thread).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/UString.h"

// One icon or banner block as read.
struct LauncherEntry {
    UString appId;
    UString url;
    UString gfx;  // picture file name inside the package folder
};

enum class LauncherPictureKind { Icon, Baner, AltBaner };

struct LauncherPackageData {
    int version = -1;
    std::vector<LauncherEntry> icons;  // kept icons in file order (this game's own left out)
    std::optional<LauncherEntry> baner;
    UString error;  // "" when the file was read whole, else its "loader error" message
};

// Most icon blocks read from one package (this game's own among them); further icon blocks are
// passed over unread.
constexpr std::size_t kLauncherMaxIcons = 100;
// Largest "launcher.dat" read, and largest picture side accepted from a package.
constexpr std::size_t kLauncherMaxFileBytes = 1u << 20;
constexpr int kLauncherMaxPictureSide = 2048;

// The header keys and the banner flag whose names the format leaves to us.
inline constexpr char32_t kAltBanerVarsKey[] = U"ALTBANERVARS";
inline constexpr char32_t kAltBanerMarker[] = U"<ALTBANER>";
inline constexpr char32_t kBanerFlagKey[] = U"SHOWSELF";

// Reads the bytes of a "launcher.dat" (one character per byte, line feeds end lines, carriage
// returns dropped). `picture` is asked once per distinct GFX name whether that picture is there
// (and may load it), with the kind of the first block naming it; a missing one is the loader
// error of every block naming it. `appId` is this game's id: its icon is dropped, its banner
// refused unless flagged.
LauncherPackageData readLauncherDat(std::string_view bytes, const UString& appId,
                                    const std::function<bool(const UString& gfx, LauncherPictureKind)>& picture);

// A GFX name taken from a package: a plain file name (no folder part, no "..", not empty, at most
// 255 bytes, printable).
bool launcherPictureName(const UString& gfx);
// The name passes launcherPictureName, names a regular file (not a link) directly in `dir`, at
// most 8 MiB, whose header gives a size within kLauncherMaxPictureSide. Safe on a worker thread.
bool launcherPictureUsable(const UString& dir, const UString& gfx);

// Reads and checks the package folder `dir` (ending in "/") the way the screen will: its
// "launcher.dat" and every picture it names. Returns "" when it is good, else the loader error.
UString checkLauncherPackage(const UString& dir, const UString& appId);

// The server's reply "TolvaroLauncherPackage|version|archive address|..." (UTF-8): the archive
// address when the tag matches exactly, the version starts with an integer in range that is
// greater than `localVersion`, and the address is an https address; nullopt otherwise.
std::optional<std::string> launcherReplyArchive(std::string_view body, int localVersion);
