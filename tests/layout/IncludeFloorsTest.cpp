// The source folders are floors: a file includes only headers of its own floor and of those
// below it. Reads every #include under src/ and reports each one that points to a higher floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Lowest first. match3 and tree are separate floors: the tree may use the board game, not the
// other way round.
const std::map<std::string, int> kFloors = {
    {"platform", 0}, {"framework", 1}, {"gui", 2}, {"screen", 3},
    {"match3", 4},   {"tree", 5},      {"frontend", 6}, {"app", 7},
};

const fs::path kSrc = fs::path(QM_SOURCE_DIR) / "src";

// The folder directly under src/ that holds p.
std::string floorOf(const fs::path& p) { return p.lexically_relative(kSrc).begin()->string(); }

bool isSource(const fs::path& p) {
    const auto e = p.extension();
    return e == ".h" || e == ".hpp" || e == ".cpp" || e == ".inc";
}

// The file an include names, as the compiler finds it: a quoted name beside the including file
// first, then (both forms) from src/. None for headers from outside src/ (the system's).
std::optional<fs::path> resolve(const fs::path& from, char open, const std::string& name) {
    if (open == '"' && fs::exists(from.parent_path() / name))
        return fs::weakly_canonical(from.parent_path() / name);
    if (fs::exists(kSrc / name)) return fs::weakly_canonical(kSrc / name);
    return std::nullopt;
}

struct Scan {
    int files = 0;
    std::vector<std::string> upward;        // "file:line: name (floor -> higher floor)"
    std::vector<std::string> withoutFloor;  // folders under src/ the table does not know
};

Scan scanSources() {
    Scan s;
    for (const auto& d : fs::directory_iterator(kSrc))
        if (d.is_directory() && !kFloors.count(d.path().filename().string()))
            s.withoutFloor.push_back(d.path().filename().string());
    const std::regex include(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    for (const auto& e : fs::recursive_directory_iterator(kSrc)) {
        if (!e.is_regular_file() || !isSource(e.path())) continue;
        const fs::path file = fs::weakly_canonical(e.path());
        const auto own = kFloors.find(floorOf(file));
        if (own == kFloors.end()) continue;  // reported above, as its folder
        ++s.files;
        std::ifstream in(file);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const auto target = resolve(file, m[1].str()[0], m[2].str());
            if (!target) continue;
            const std::string to = floorOf(*target);
            const auto it = kFloors.find(to);
            if (it == kFloors.end() || it->second > own->second)
                s.upward.push_back(file.lexically_relative(kSrc).string() + ":" + std::to_string(n) + ": " +
                                   m[2].str() + " (" + own->first + " -> " + to + ")");
        }
    }
    std::sort(s.upward.begin(), s.upward.end());
    return s;
}

std::string lines(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& l : v) out += "  " + l + "\n";
    return out;
}

}  // namespace

TEST(IncludeFloors, EveryIncludePointsToItsOwnFloorOrBelow) {
    const Scan s = scanSources();
    ASSERT_GT(s.files, 100) << "the sources were not found under " << kSrc;
    EXPECT_TRUE(s.withoutFloor.empty()) << "folders of src/ with no floor in the table:\n" << lines(s.withoutFloor);
    EXPECT_TRUE(s.upward.empty()) << s.upward.size() << " includes point to a higher floor:\n" << lines(s.upward);
}
