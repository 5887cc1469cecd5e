// A profile save killed at any moment leaves either the old or the new file, whole.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <random>

#include "DataFixture.h"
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
    // Replacing 1 by 1 changes nothing, so this proves only that the template has a stars line to
    // swap.
    ASSERT_NE(withStars(tmpl, 1), "<no stars line>");

    std::minstd_rand rng(20261218);
    int last = 1;  // stars of the last save known to be complete
    for (int round = 1; round <= 12; ++round) {
        // Bases lie 10000 apart and a child writes at most 1000 above its own. Round 2 writes
        // 20001 to 21000, so a leftover from round 1, at most 11000, cannot pass as fresh.
        const int base = round * 10000;
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 1; i <= 1000; ++i) {
                p->stars = base + i;
                p->save();
            }
            // Leaves without running the exit handlers and test teardown inherited from the
            // parent.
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
    // A save after the kills still works and leaves no temporary behind.
    p->stars = 5;
    p->save();
    EXPECT_EQ(bytes(p->url), withStars(tmpl, 5));
    EXPECT_EQ(plat::fileType(p->url + U".tmp"), plat::FILETYPE_NONE);
}

}  // namespace
