// Shared by the launcher tests: a sandbox with a resource folder (the built one's gfx linked in,
// so marker files can be added) and a user data folder, a stand-in for "xdg-open" on PATH that
// records its arguments, and a polling wait for the update.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/Folders.h"
#include "frontend/FileDownloader.h"
#include "frontend/TLauncher.h"
#include "platform/Input.h"
#include "platform/Net.h"
#include "support/TestEnv.h"

namespace qmlaunch {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every file and link below root with its content (links by their target), for before/after
// comparisons.
inline std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    if (!fs::exists(root, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it) {
        const auto rel = fs::relative(it->path(), root).string();
        if (it->is_symlink())
            out[rel] = "link:" + fs::read_symlink(it->path()).string();
        else if (it->is_regular_file())
            out[rel] = readFile(it->path());
        else
            out[rel + "/"] = "";
    }
    return out;
}

// The stand-in browser: each run appends its argument count and arguments, one per line.
class XdgStandIn {
public:
    std::string log;
    XdgStandIn() {
        const std::string bin = qmtest::makeTempDir("qm-xdg-");
        log = bin + "/calls.txt";
        const std::string script = bin + "/xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> '" << log << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        setenv("PATH", (bin + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
    }
    // The arguments of every call so far (waits a little for the child processes).
    std::vector<std::vector<std::string>> calls(std::size_t expect = 0) const {
        std::vector<std::vector<std::string>> out;
        for (int i = 0; i < 200; ++i) {
            out = parse();
            if (out.size() >= expect) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return out;
    }
    void clear() const { std::ofstream(log, std::ios::trunc); }

private:
    std::vector<std::vector<std::string>> parse() const {
        std::vector<std::vector<std::string>> out;
        std::istringstream in(readFile(log));
        std::string line;
        while (std::getline(in, line)) {
            const int n = std::atoi(line.c_str());
            std::vector<std::string> args;
            for (int i = 0; i < n && std::getline(in, line); ++i) args.push_back(line);
            out.push_back(args);
        }
        return out;
    }
};

// A resource folder whose gfx, data and txt are the built ones (linked), and a user data folder.
struct Sandbox {
    fs::path root = qmtest::makeTempDir("qm-launcher-");
    fs::path res = root / "res";
    fs::path prefs = root / "prefs";
    Sandbox() {
        fs::create_directories(res);
        fs::create_directories(prefs);
        for (const char* d : {"gfx", "data", "txt"})
            if (fs::exists(fs::path(QM_RESOURCES_DIR) / d))
                fs::create_directory_symlink(fs::absolute(fs::path(QM_RESOURCES_DIR) / d), res / d);
        bDir = plat::fromUtf8(res.string() + "/");
    }
    ~Sandbox() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path package() const { return prefs / "launcher" / "package"; }
    UString prefsU() const { return plat::fromUtf8(prefs.string()); }
    // A launcher of this game on the sandbox, its package copied and read.
    std::unique_ptr<TLauncher> start() const {
        auto l = std::make_unique<TLauncher>(U"quillmere", U"", prefsU());
        l->CheckPackage();
        l->Setup();
        return l;
    }
};

// Polls the system until the update has ended (or 60 s have passed).
inline void waitForUpdate() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
        plat::pollSystem();
        if (!FileDownloader::sharedDownloader().busy() && plat::net::running() == 0 &&
            plat::net::backgroundPending() == 0)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    ADD_FAILURE() << "the update did not end";
}

}  // namespace qmlaunch
