// Files and folders: case-insensitive resolving, copies without symlinks, text decoding and
// atomic saves that never lose the old file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Headless.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;
using namespace plat;

namespace {

// Runs the platform file functions against real files in a temporary folder made for each test.
// The helpers take names relative to that folder: p gives the path handed to the function under
// test, while write and read use standard streams, so results are checked independently of that
// code. The working folder and the record of printed lines belong to the whole process, so SetUp
// saves the one and clears the other, and TearDown goes back before deleting the folder.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = qmtest::makeTempDir("qm-files-");
        ASSERT_FALSE(dir.empty());
        old = fs::current_path();
        headless::clearRecords();
    }
    void TearDown() override {
        // Leaving comes before removing: otherwise the process could stand in a deleted folder,
        // and the next SetUp could not ask for its current path.
        fs::current_path(old);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    UString p(const std::string& rel) const { return fromUtf8(dir + "/" + rel); }
    // Makes the parent folders as needed and replaces an existing file. Binary mode keeps carriage
    // returns and high bytes as given.
    void write(const std::string& rel, const std::string& bytes) const {
        fs::create_directories(fs::path(dir + "/" + rel).parent_path());
        std::ofstream(dir + "/" + rel, std::ios::binary) << bytes;
    }
    // A missing file reads as an empty string, so comparing with non-empty text also proves that
    // the file exists.
    std::string read(const std::string& rel) const {
        std::ifstream in(dir + "/" + rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string dir;
    fs::path old;
};

}  // namespace

TEST_F(FilesTest, ResolvePathPrefersExactSpellingThenAnyCase) {
    write("gfx/gui/treeScreen/kosz.png", "x");
    // A neighbour whose name merely begins like the wanted one: a whole name has to match, not a
    // prefix.
    write("gfx/gui/treescreen2/a.txt", "y");
    EXPECT_EQ(resolvePath(p("gfx/gui/treescreen/kosz.png")), fs::path(dir + "/gfx/gui/treeScreen/kosz.png"));
    EXPECT_EQ(fileType(p("GFX/Gui/TREESCREEN/KOSZ.PNG")), FILETYPE_FILE);
    EXPECT_EQ(fileType(p("gfx/gui/treescreen")), FILETYPE_DIR);
    // Exact spelling wins over another entry that only differs in case.
    write("data/Level.txt", "upper");
    // This needs a file system that tells case apart, otherwise the second write would replace the
    // first file.
    write("data/level.txt", "lower");
    EXPECT_EQ(*loadBytes(p("data/level.txt")), "lower");
    EXPECT_EQ(*loadBytes(p("data/Level.txt")), "upper");
    // Relative paths resolve against the working folder; a missing file keeps the matched folder.
    ASSERT_TRUE(changeDir(fromUtf8(dir)));
    EXPECT_EQ(resolvePath(U"GFX/gui/TreeScreen/kosz.png"), fs::path("gfx/gui/treeScreen/kosz.png"));
    // GFX is corrected to the existing gfx, while the last part, which matches nothing, keeps the
    // spelling it was given.
    EXPECT_EQ(resolvePath(U"GFX/gui/missing.png"), fs::path("gfx/gui/missing.png"));
    EXPECT_EQ(resolvePath(U"nothing/at/all"), fs::path("nothing/at/all"));
    EXPECT_EQ(fileType(U""), FILETYPE_NONE);
    EXPECT_EQ(fileType(U"nothing"), FILETYPE_NONE);
}

TEST_F(FilesTest, CreateDirIsOneLevelAndReportsExisting) {
    EXPECT_TRUE(createDir(p("a")));
    EXPECT_FALSE(createDir(p("a")));
    // The parent x does not exist and is not made. The result is the same false as for an existing
    // folder, so it does not tell the two apart.
    EXPECT_FALSE(createDir(p("x/y")));
    EXPECT_EQ(fileType(p("a")), FILETYPE_DIR);
}

TEST_F(FilesTest, CopyTreeMergesSkipsSymlinksAndKeepsGoing) {
    write("src/a.txt", "new a");
    write("src/sub/b.txt", "b");
    write("dst/a.txt", "old a");
    write("dst/keep.txt", "keep");
    fs::create_directory_symlink(dir + "/src", dir + "/src/sub/loop");  // a cycle if followed
    fs::create_symlink("/etc/passwd", dir + "/src/passwd");
    // Skipped links do not count as failures: the result is still true.
    EXPECT_TRUE(copyTreeMerge(p("src"), p("dst")));
    EXPECT_EQ(read("dst/a.txt"), "new a");
    EXPECT_EQ(read("dst/keep.txt"), "keep");
    EXPECT_EQ(read("dst/sub/b.txt"), "b");
    // symlink_status looks at the link itself. A plain exists would follow it, and a copied link
    // with a missing target would pass as absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir + "/dst/sub/loop")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir + "/dst/passwd")));
    // A file in the way of a folder fails that part only.
    write("src/z/c.txt", "c");
    write("dst2/z", "a file");
    write("src/y.txt", "y");
    // The result is false because z could not be made, yet y.txt and sub/b.txt must still arrive.
    EXPECT_FALSE(copyTreeMerge(p("src"), p("dst2")));
    EXPECT_EQ(read("dst2/y.txt"), "y");
    EXPECT_EQ(read("dst2/sub/b.txt"), "b");
    EXPECT_FALSE(copyTreeMerge(p("none"), p("dst3")));
}

TEST_F(FilesTest, RemoveTreeDoesNotFollowSymlinks) {
    write("outside/precious.txt", "p");
    write("victim/x/y.txt", "y");
    fs::create_directory_symlink(dir + "/outside", dir + "/victim/link");
    // The link inside the tree is deleted as an entry of its own, and the folder it points to
    // keeps its contents.
    EXPECT_TRUE(removeTree(p("victim")));
    EXPECT_EQ(fileType(p("victim")), FILETYPE_NONE);
    EXPECT_EQ(read("outside/precious.txt"), "p");
    EXPECT_FALSE(removeTree(p("victim")));
}

TEST_F(FilesTest, PathParts) {
    EXPECT_EQ(extractDir(U"/a/b/c.lvl"), U"/a/b");
    EXPECT_EQ(extractDir(U"c.lvl"), U"");
    // A file directly under the root gives the same empty result as a bare name.
    EXPECT_EQ(extractDir(U"/c.lvl"), U"");
    EXPECT_EQ(stripDir(U"/a/b/c.lvl"), U"c.lvl");
    EXPECT_EQ(stripDir(U"c.lvl"), U"c.lvl");
    ASSERT_TRUE(changeDir(fromUtf8(dir)));
    // Neither missing nor x exists, so the parts are worked out without needing the files:
    // missing/.. cancels out and the dot disappears. The expected value starts from current_path,
    // as the temporary folder's own name may lead through a symlink.
    EXPECT_EQ(realPath(U"missing/../x/./y.dat"), fromUtf8(fs::current_path().string()) + U"/x/y.dat");
    EXPECT_EQ(realPath(U"/a//b/../c/"), U"/a/c");
    EXPECT_EQ(currentDir(), fromUtf8(fs::current_path().string()));
    EXPECT_FALSE(changeDir(U"no-such-folder"));
    EXPECT_FALSE(appPath().empty());
    EXPECT_EQ(fileType(appPath()), FILETYPE_FILE);
}

TEST_F(FilesTest, HomeDirFromEnvironmentElsePasswordDatabase) {
    std::string saved = getenv("HOME");
    EXPECT_EQ(homeDir(), fromUtf8(saved));
    unsetenv("HOME");
    UString fallback = homeDir();
    // HOME is put back before the check, so it is unset for just the one call.
    setenv("HOME", saved.c_str(), 1);
    EXPECT_FALSE(fallback.empty());
}

TEST_F(FilesTest, TextDecodingByByteOrderMark) {
    EXPECT_EQ(decodeText("\xEF\xBB\xBFZa\xC5\xBC\r\n"), U"Za\u017c\r\n");
    // The length is given because the text holds zero bytes, at which a C string would end. The
    // literal is split so that A is not read as a further hex digit. Low byte first, the units are
    // D83C and DF84, a surrogate pair: 3C shifted left by ten bits is F000, plus 384 and 10000
    // makes 1F384.
    EXPECT_EQ(decodeText(std::string("\xFF\xFE" "A\0\x3C\xD8\x84\xDF", 8)), U"A\U0001F384");
    // The same pair with the high byte first, as the other mark announces.
    EXPECT_EQ(decodeText(std::string("\xFE\xFF\0B\xD8\x3C\xDF\x84", 8)), U"B\U0001F384");
    // The unit D83D is followed by 0041, which is no low surrogate: the first becomes a
    // replacement character and the A is still decoded, not swallowed.
    EXPECT_EQ(decodeText(std::string("\xFF\xFE\x3D\xD8" "A\0", 6)), U"\uFFFDA");  // lone high surrogate
    EXPECT_EQ(decodeText(std::string("\xFF\xFE" "A\0B", 5)), U"A\uFFFD");          // odd last byte
    EXPECT_EQ(decodeText("caf\xE9\r\n"), U"caf\u00e9\r\n");
    EXPECT_EQ(decodeText("\xC5\xBC"), U"\u00c5\u00bc");  // UTF-8 without a mark is Latin-1
    EXPECT_EQ(decodeText(""), U"");
    write("t.txt", "\xEF\xBB\xBFok");
    EXPECT_EQ(*loadText(p("t.txt")), U"ok");
    // A failed load has no value, which sets it apart from an empty file.
    EXPECT_FALSE(loadText(p("missing.txt")).has_value());
    EXPECT_FALSE(loadBytes(fromUtf8(dir)).has_value());  // a folder
}

TEST_F(FilesTest, SaveTextIsLatin1AndAtomic) {
    // Only the low byte of each character is kept: U+00E9 becomes E9, but U+0141 lies beyond
    // Latin-1 and becomes 41, the letter A.
    ASSERT_TRUE(saveText(p("s.dat"), U"caf\u00e9 \u0141\n"));
    EXPECT_EQ(read("s.dat"), "caf\xE9 \x41\n");
    EXPECT_EQ(fileType(p("s.dat.tmp")), FILETYPE_NONE);
    ASSERT_TRUE(saveText(p("s.dat"), U"second"));
    EXPECT_EQ(read("s.dat"), "second");
    // A successful save prints nothing; only failures are reported.
    EXPECT_TRUE(headless::printedLines().empty());
    // No temporary of any name is left behind.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"s.dat"});
}

TEST_F(FilesTest, FailedWriteKeepsOldContentAndReportsOnce) {
    // Renaming a file over a non-empty folder fails after the temporary was written.
    write("target/inside.txt", "old");
    EXPECT_FALSE(writeFileAtomic(p("target"), "new"));
    EXPECT_EQ(read("target/inside.txt"), "old");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // The temporary must be gone after the failed rename too, leaving the folder as the only
    // entry.
    EXPECT_EQ(names, std::vector<std::string>{"target"});
    ASSERT_EQ(headless::printedLines().size(), 1u);
    EXPECT_NE(headless::printedLines()[0].find(U"target"), UString::npos);
    // A missing folder: nothing can be created.
    EXPECT_FALSE(writeFileAtomic(p("no/such/file"), "x"));
    // The record was not cleared in between, so two means that this failure added exactly one
    // line.
    EXPECT_EQ(headless::printedLines().size(), 2u);
}

TEST_F(FilesTest, LineReaderDropsCarriageReturns) {
    // The literal is split because the final e would otherwise be read as part of the hex escape.
    write("l.dat", "one\r\ntwo\n\nthr\xE9" "e");
    LineReader r;
    // Opening falls back to another letter case as well: the file is named l.dat.
    ASSERT_TRUE(r.open(p("L.DAT")));
    std::vector<UString> lines;
    while (!r.eof()) lines.push_back(r.readLine());
    EXPECT_EQ(lines, (std::vector<UString>{U"one", U"two", U"", U"thr\u00e9e"}));
    // Reading past the end gives an empty string, the same as a blank line, so eof is what ends a
    // loop.
    EXPECT_EQ(r.readLine(), U"");
    write("m.dat", "a\n");
    ASSERT_TRUE(r.open(p("m.dat")));
    EXPECT_EQ(r.readLine(), U"a");
    // The final line end closes the line and does not start another, empty one.
    EXPECT_TRUE(r.eof());
    EXPECT_FALSE(r.open(p("missing")));
    // After a failed open the reader stands at its end, so a loop over it would not run.
    EXPECT_TRUE(r.eof());
}
