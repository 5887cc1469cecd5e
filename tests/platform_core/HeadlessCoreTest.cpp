// Headless core: the fake clock and its flip steps, the flip cap and hook, scripted polls, and
// the records of message boxes and standard output.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/Clock.h"
#include "platform/Headless.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "platform/System.h"
#include "platform/detail/Core.h"
#include "platform/detail/Internal.h"

using namespace plat;

namespace {
// Drives the headless core by hand: the tests call detail::afterFlip and pollSystem themselves,
// with no main loop, then read back the clock, the poll count and the recorded texts. That state
// is shared by the whole process, so the fixture calls headless::enable() before and after each
// test to return to the defaults. A test that needs other settings fills an Options and enables
// again, which starts afresh. Hooks here capture locals by reference, so they must be gone before
// the next test flips.
class HeadlessCore : public ::testing::Test {
protected:
    void SetUp() override { headless::enable(); }
    void TearDown() override { headless::enable(); }
};
}  // namespace

TEST_F(HeadlessCore, IsHeadlessAfterInit) {
    plat::init();
    EXPECT_TRUE(isHeadless());
    EXPECT_TRUE(headless::enabled());
}

TEST_F(HeadlessCore, FakeClockStartsWhereAskedAndStepsPerFlip) {
    headless::Options o;
    o.startClock = 5000;
    headless::enable(o);
    EXPECT_EQ(millisecs(), 5000);
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
        detail::afterFlip(i);
        seen.push_back(millisecs());
    }
    // The default steps are 17, 17 and 16 ms in turn: 5000 + 17 = 5017, + 17 = 5034, + 16 = 5050,
    // then round again. Three flips make 50 ms, so 60 flips make exactly one second.
    EXPECT_EQ(seen, (std::vector<int>{5017, 5034, 5050, 5067, 5084, 5100}));
    headless::advanceClock(1000000);
    EXPECT_EQ(millisecs64(), 1005100);
    headless::setClock(7);
    EXPECT_EQ(millisecs(), 7);
    sleepMs(500);  // never sleeps nor advances the fake clock
    EXPECT_EQ(millisecs(), 7);
    // Far past the 32-bit range the 64-bit clock keeps counting.
    headless::setClock(std::int64_t{1} << 33);
    EXPECT_EQ(millisecs64(), std::int64_t{1} << 33);
}

TEST_F(HeadlessCore, CustomStepsCycle) {
    headless::Options o;
    o.flipSteps = {10, 20};
    headless::enable(o);
    detail::afterFlip(0);
    detail::afterFlip(1);
    detail::afterFlip(2);
    // Two steps for three flips: the third starts the cycle over, so 10 + 20 + 10 = 40.
    EXPECT_EQ(millisecs(), 40);
}

TEST_F(HeadlessCore, FlipCapThrowsAndHookSeesEveryFlip) {
    headless::Options o;
    o.flipCap = 3;
    headless::enable(o);
    std::vector<std::int64_t> hooked;
    detail::flipHookSlot() = [&](std::int64_t i) { hooked.push_back(i); };
    for (int i = 0; i < 3; ++i) detail::afterFlip(i);
    EXPECT_THROW(detail::afterFlip(3), headless::FrameCapExceeded);
    // Index 3 is in the list although that flip threw, so the hook runs before the cap is checked.
    EXPECT_EQ(hooked, (std::vector<std::int64_t>{0, 1, 2, 3}));
    headless::enable();  // resets the hook
    EXPECT_FALSE(detail::flipHookSlot());
}

TEST_F(HeadlessCore, PollScriptsRunInTheirPoll) {
    std::vector<std::string> log;
    headless::atPoll(2, [&] { log.push_back("at2"); });
    headless::atPoll(0, [&] {
        log.push_back("at0");
        // Queued while poll 0 is running, so it must wait for poll 1 and not run within the same
        // poll.
        headless::nextPoll([&] { log.push_back("next-from-0"); });
    });
    headless::nextPoll([&] { log.push_back("next"); });
    for (int i = 0; i < 4; ++i) {
        log.push_back("poll" + std::to_string(headless::polls()));
        pollSystem();
    }
    // In poll 0 "next" precedes "at0" although it was registered later.
    EXPECT_EQ(log, (std::vector<std::string>{"poll0", "next", "at0", "poll1", "next-from-0", "poll2", "at2",
                                             "poll3"}));
    EXPECT_EQ(headless::polls(), 4);
    // A poll index already passed runs in the next poll instead of never.
    bool late = false;
    headless::atPoll(1, [&] { late = true; });
    pollSystem();
    EXPECT_TRUE(late);
}

TEST_F(HeadlessCore, MessagesAndPrintsAreRecorded) {
    notify(U"Couldn't load image file: gfx/x.png - program will probably crash!");
    print(U"Napotkano problem : brak");
    ASSERT_EQ(headless::messageBoxes().size(), 1u);
    EXPECT_EQ(headless::messageBoxes()[0], U"Couldn't load image file: gfx/x.png - program will probably crash!");
    ASSERT_EQ(headless::printedLines().size(), 1u);
    EXPECT_EQ(headless::printedLines()[0], U"Napotkano problem : brak");
    headless::clearRecords();
    EXPECT_TRUE(headless::messageBoxes().empty());
    EXPECT_TRUE(headless::printedLines().empty());
}

TEST_F(HeadlessCore, EndProgramThrowsProgramExit) {
    try {
        endProgram(3);
        FAIL();
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, 3);
    }
    setenv("QM_TEST_VAR", "v", 1);
    EXPECT_EQ(envVar("QM_TEST_VAR"), "v");
    EXPECT_EQ(envVar("QM_SURELY_UNSET_VAR"), "");
}

TEST(RealClock, StartsBelowAMillionMsAndOnlyMovesForward) {
    const std::int64_t a = detail::clockRealMs();
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 1000000 + 600000);  // offset below 1,000,000 plus this process's run time
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::int64_t b = detail::clockRealMs();
    // sleep_for waits at least the time asked, so a busy machine can only widen the gap.
    EXPECT_GE(b - a, 20);
}

TEST_F(HeadlessCore, ExitAfterFlipsEndsTheProgramAfterTheHook) {
    setenv("QM_EXIT_AFTER_FLIPS", "2", 1);
    headless::enable();
    int hooked = 0;
    detail::flipHookSlot() = [&](std::int64_t) { ++hooked; };
    detail::afterFlip(0);
    try {
        detail::afterFlip(1);
        // ADD_FAILURE lets the test go on, where FAIL would return at once, skip the unsetenv
        // below and leave the limit set for later tests.
        ADD_FAILURE() << "no ProgramExit";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, 0);
    }
    EXPECT_EQ(hooked, 2);  // the second frame's hook (a screenshot) still ran
    unsetenv("QM_EXIT_AFTER_FLIPS");
    headless::enable();
    // An exception escaping from any of these five flips would fail the test, so the loop shows
    // that the limit is gone.
    for (int i = 0; i < 5; ++i) detail::afterFlip(i);
}
