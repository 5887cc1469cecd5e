// A profile save killed at any moment leaves either the old or the new file, whole, and the
// next start removes the temporary files such saves leave.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <random>

#include "DataFixture.h"
#include "app/Startup.h"
#include "framework/TKVTFile.h"
#include "framework/TProfile.h"

namespace {

using AtomicSaveTest = qmtest::DataFixture;

// Forks a child that saves one profile again and again, kills it after a random delay, and checks
// that the file left on disk is one complete save. The child changes its own copy of the profile,
// so the parent learns which save survived from the stars number in the file alone. Swapping that
// number into a template gives the expected bytes of the whole file.
std::string withStars(std::string text, int stars) {
    const std::string from = "\tstars = 1\n";
    const std::size_t at = text.find(from);
    if (at == std::string::npos) return "<no stars line>";
    return text.replace(at, from.size(), "\tstars = " + std::to_string(stars) + "\n");
}

TEST_F(AtomicSaveTest, KilledWriterLeavesOldOrNewFileWhole) {
    auto p = newProfile(U"Bob");
    for (int i = 0; i < 300; ++i) {
        auto o = std::make_shared<TChoinkaItem>();
        o->id = i;
        o->typ = U"BOMBKA";
        o->pos = {static_cast<float>(i) + 0.5f, 300};
        p->addObject(o);
    }
    p->stars = 1;
    p->save();
    const std::string tmpl = bytes(p->url);
    ASSERT_NE(withStars(tmpl, 1), "<no stars line>");

    std::minstd_rand rng(20261218);
    int last = 1;  // stars of the last save known to be complete
    for (int round = 1; round <= 12; ++round) {
        const int base = round * 10000;
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 1; i <= 1000; ++i) {
                p->stars = base + i;
                p->save();
            }
            _exit(0);
        }
        usleep(static_cast<useconds_t>(1000 + rng() % 120000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);

        const std::string now = bytes(p->url);
        TKVTFile f;
        f.loadFromText(plat::fromLatin1(now));
        ASSERT_EQ(f._grupa._id, U"MAINGROUP") << "round " << round;
        const int stars = f.getInt(U"Profile::stars");
        const bool old = stars == last;
        const bool fresh = stars > base && stars <= base + 1000;
        ASSERT_TRUE(old || fresh) << "round " << round << " stars " << stars;
        ASSERT_EQ(now, withStars(tmpl, stars)) << "round " << round;
        ASSERT_EQ(f.getInt(U"Profile::choinka::i"), 300);
        last = stars;
    }
    // A save after the kills still works, and the next start leaves no temporary behind.
    p->stars = 5;
    p->save();
    EXPECT_EQ(bytes(p->url), withStars(tmpl, 5));
    systemSetup();
    for (const auto& e : std::filesystem::directory_iterator(plat::toUtf8(p->folder())))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    EXPECT_EQ(bytes(p->url), withStars(tmpl, 5));
}

// Only regular files of the saves' own temporary names go, wherever they lie in the user
// folder; links are neither followed nor removed.
TEST_F(AtomicSaveTest, StartRemovesOnlyLeftoverTemporariesOfTheUserFolder) {
    namespace fs = std::filesystem;
    const std::string docs = plat::toUtf8(myDocsFolder);
    const std::string outside = qmtest::makeTempDir("qm-outside-");
    writeFile(plat::fromUtf8(outside + "/victim.dat.tmp.0123456789abcdef"), "not ours");
    const char* const gone[] = {
        "Profiles/66-79-66-/profile.dat.tmp.0123456789abcdef",
        "Profiles/66-79-66-/questLevel.lvl.tmp.fedcba9876543210",
        "Profiles/profiles.dat.tmp.00000000000000aa",
        "Data/settings.dat.tmp.0123456789abcdef",
        "Data/settings.dat.bad.0123456789abcdef",
    };
    const char* const stay[] = {
        "Profiles/66-79-66-/profile.dat",
        "Data/settings.dat.tmp",
        "Data/settings.dat.tmp.0123456789ABCDEF",
        "Data/settings.dat.tmp.0123456789abcde",
        "Data/settings.dat.tmp.0123456789abcdef0",
        "Data/settings.dat.old.0123456789abcdef",
        "Data/.tmp.0123456789abcdef",
    };
    for (const char* f : gone) writeFile(plat::fromUtf8(docs + "/" + f), "left");
    for (const char* f : stay) writeFile(plat::fromUtf8(docs + "/" + f), "kept");
    const std::string link = docs + "/Data/link.dat.tmp.0123456789abcdef";
    ASSERT_EQ(symlink((outside + "/victim.dat.tmp.0123456789abcdef").c_str(), link.c_str()), 0);
    ASSERT_EQ(symlink(outside.c_str(), (docs + "/Profiles/elsewhere").c_str()), 0);
    fs::create_directories(docs + "/Data/folder.tmp.0123456789abcdef");

    systemSetup();
    for (const char* f : gone) EXPECT_FALSE(fs::exists(fs::symlink_status(docs + "/" + f))) << f;
    for (const char* f : stay) EXPECT_EQ(bytes(plat::fromUtf8(docs + "/" + f)), "kept") << f;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_directory(docs + "/Data/folder.tmp.0123456789abcdef"));
    EXPECT_EQ(bytes(plat::fromUtf8(outside + "/victim.dat.tmp.0123456789abcdef")), "not ours");
    // What stayed goes now, so the tests after this one find the user folder as they expect.
    std::error_code ec;
    for (const char* f : stay) fs::remove(docs + "/" + f, ec);
    fs::remove(link, ec);
    fs::remove(docs + "/Profiles/elsewhere", ec);
    fs::remove(docs + "/Data/folder.tmp.0123456789abcdef", ec);
    fs::remove(docs + "/Profiles/66-79-66-", ec);
    fs::remove_all(outside, ec);
}

}  // namespace
