// Polled input on the headless backend: hit counters kept until read, held keys, the typed
// character queue, mouse hits and position, flushes, and the SDL -> game numbering.
#include <gtest/gtest.h>

#include "platform/Draw.h"
#include "platform/Headless.h"
#include "platform/Input.h"
#include "platform/detail/Core.h"

using namespace plat;

namespace {
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { headless::enable(); }
};
}  // namespace

TEST_F(InputTest, KeyHitsPersistUntilReadAndCountEveryPress) {
    headless::atPoll(0, [] {
        headless::keyPress(VK::F4);
        headless::keyRelease(VK::F4);
    });
    pollSystem();
    EXPECT_TRUE(keyDown(VK::F4));  // pressed and released between two polls: held until the next
    pollSystem();
    EXPECT_FALSE(keyDown(VK::F4));
    pollSystem();  // still pending frames later (F4 before Alt quits later)
    EXPECT_EQ(keyHit(VK::F4), 1);
    EXPECT_EQ(keyHit(VK::F4), 0);

    headless::keyPress('Q');
    headless::keyRelease('Q');
    headless::keyPress('Q');
    EXPECT_TRUE(keyDown('Q'));
    EXPECT_EQ(keyHit('Q'), 2);
    EXPECT_TRUE(keyDown('Q'));  // reading the hits leaves the key held
    headless::keyRelease('Q');
    pollSystem();
    EXPECT_FALSE(keyDown('Q'));
    // Auto-repeat holds the key but adds no hit.
    detail::inputKeyDown(VK::LAlt, false);
    detail::inputKeyDown(VK::LAlt, true);
    detail::inputKeyDown(VK::LAlt, true);
    EXPECT_EQ(keyHit(VK::LAlt), 1);
    EXPECT_TRUE(keyDown(VK::LAlt));
    // Out-of-range numbers are ignored, never indexed.
    headless::keyPress(-1);
    headless::keyPress(100000);
    EXPECT_EQ(keyHit(-1), 0);
    EXPECT_FALSE(keyDown(100000));
}

TEST_F(InputTest, CharacterQueueKeepsOrderAndEditingKeys) {
    headless::typeText(U"Bo");
    headless::keyPress(VK::Back);  // editing keys arrive as characters too
    headless::keyRelease(VK::Back);
    headless::typeText(U"\u017c");
    detail::inputKeyDown(VK::Back, true);  // repeats of editing keys do type
    headless::keyPress(VK::Tab);
    headless::keyPress(VK::Enter);
    headless::keyPress(VK::Escape);
    headless::keyPress('A');  // letters come only from text input, not from key-downs
    std::u32string got;
    while (char32_t c = getChar()) got += c;
    EXPECT_EQ(got, U"Bo\b\u017c\b\t\r\x1b");
    EXPECT_EQ(getChar(), 0u);
    EXPECT_EQ(keyHit(VK::Back), 1);
}

TEST_F(InputTest, FlushKeysDropsHitsAndCharactersButNotHeldState) {
    headless::keyPress(VK::LCtrl);
    headless::keyPress('L');
    headless::typeText(U"xy");
    flushKeys();
    EXPECT_EQ(keyHit('L'), 0);
    EXPECT_EQ(keyHit(VK::LCtrl), 0);
    EXPECT_EQ(getChar(), 0u);
    EXPECT_TRUE(keyDown(VK::LCtrl));
}

TEST_F(InputTest, MouseHitsAndButtons) {
    // Two clicks between reads count 2; a press and release inside one poll counts 1.
    headless::atPoll(0, [] {
        headless::mousePress(1);
        headless::mouseRelease(1);
        headless::mousePress(1);
        headless::mouseRelease(1);
    });
    pollSystem();
    EXPECT_EQ(mouseHit(1), 2);
    headless::atPoll(1, [] {
        headless::mousePress(2);
        headless::mouseRelease(2);
    });
    pollSystem();
    EXPECT_EQ(mouseHit(2), 1);
    EXPECT_FALSE(mouseDown(2));
    EXPECT_EQ(mouseHit(2), 0);
    headless::mousePress(3);
    EXPECT_TRUE(mouseDown(3));
    flushMouse();
    EXPECT_EQ(mouseHit(3), 0);
    EXPECT_TRUE(mouseDown(3));  // flushing discards clicks, not the held button
    EXPECT_EQ(mouseHit(0), 0);
    EXPECT_EQ(mouseHit(4), 0);
    EXPECT_FALSE(mouseDown(7));
}

TEST_F(InputTest, MousePositionInVirtualUnits) {
    headless::mouseMoveVirtual(123.25f, -33.5f);
    EXPECT_FLOAT_EQ(mouseX(), 123.25f);
    EXPECT_FLOAT_EQ(mouseY(), -33.5f);
    moveMouse(10.f, 20.f);
    EXPECT_FLOAT_EQ(mouseX(), 10.f);
    EXPECT_FLOAT_EQ(mouseY(), 20.f);
}

TEST_F(InputTest, QuitRequestStaysSet) {
    EXPECT_FALSE(appTerminate());
    headless::atPoll(0, [] { headless::requestQuit(); });
    pollSystem();
    EXPECT_TRUE(appTerminate());
    pollSystem();
    EXPECT_TRUE(appTerminate());
    headless::enable();
    EXPECT_FALSE(appTerminate());
}

TEST(InputNumbering, SdlScancodesAndButtons) {
    // USB HID usage numbers, which SDL's scancodes are.
    struct Case {
        int scancode, vk;
    } cases[] = {
        {4, 'A'},   {29, 'Z'},  {30, '1'},  {38, '9'},   {39, '0'},   {40, 13},    {88, 13},
        {41, 27},   {42, 8},    {43, 9},    {44, 32},    {58, 112},   {61, 115},   {69, 123},
        {79, 39},   {80, 37},   {81, 40},   {82, 38},    {224, 162},  {225, 160},  {226, 164},
        {227, 91},  {228, 163}, {229, 161}, {230, 165},  {231, 92},   {0, 0},      {9, 'F'},
    };
    for (const auto& c : cases) EXPECT_EQ(detail::vkFromSdlScancode(c.scancode), c.vk) << c.scancode;
    EXPECT_EQ(detail::gameButtonFromSdl(1), 1);  // left
    EXPECT_EQ(detail::gameButtonFromSdl(3), 2);  // SDL's right is the game's 2
    EXPECT_EQ(detail::gameButtonFromSdl(2), 3);  // SDL's middle is the game's 3
    EXPECT_EQ(detail::gameButtonFromSdl(4), 0);
}

TEST_F(InputTest, SdlEventsFeedTheSameState) {
    if (!detail::sdlEventsForTests()) GTEST_SKIP() << "SDL events unavailable";
    detail::pushSdlKeyForTests(226, true, false);  // left Alt down
    detail::pushSdlKeyForTests(61, true, false);   // F4
    detail::pushSdlKeyForTests(61, false, false);
    detail::pushSdlKeyForTests(42, true, false);   // Backspace, then two auto-repeats
    detail::pushSdlKeyForTests(42, true, true);
    detail::pushSdlKeyForTests(42, true, true);
    detail::pushSdlKeyForTests(42, false, false);
    detail::pushSdlTextForTests("a\xC5\xBC");      // "aż" in one text event
    detail::pushSdlButtonForTests(3, true, 10, 20);  // SDL's right button
    detail::pushSdlButtonForTests(3, false, 10, 20);
    detail::pushSdlButtonForTests(2, true, 30, 40);  // SDL's middle button, held
    detail::pumpSdlForTests();
    EXPECT_TRUE(keyDown(VK::LAlt));
    EXPECT_EQ(keyHit(VK::F4), 1);
    EXPECT_EQ(keyHit(VK::Back), 1);
    EXPECT_TRUE(keyDown(VK::Back));  // released in this poll: held until the next one
    pollSystem();
    EXPECT_FALSE(keyDown(VK::Back));
    std::u32string got;
    while (char32_t c = getChar()) got += c;
    EXPECT_EQ(got, U"\b\b\ba\u017c");
    EXPECT_EQ(mouseHit(2), 1);
    EXPECT_FALSE(mouseDown(2));
    EXPECT_EQ(mouseHit(3), 1);
    EXPECT_TRUE(mouseDown(3));
    EXPECT_FALSE(appTerminate());
    detail::pushSdlQuitForTests();
    detail::pumpSdlForTests();
    EXPECT_TRUE(appTerminate());
}

TEST_F(InputTest, MouseKeepsItsWindowPositionWhenTheVirtualMappingChanges) {
    ASSERT_TRUE(graphics(1600, 1000, 0, 60));
    setVirtualResolution(800.f, 500.f);
    headless::mouseMoveVirtual(100.f, 50.f);  // pixel 200, 100
    EXPECT_FLOAT_EQ(mouseX(), 100.f);
    EXPECT_FLOAT_EQ(mouseY(), 50.f);
    setVirtualResolution(1600.f, 1000.f);
    EXPECT_FLOAT_EQ(mouseX(), 200.f);
    EXPECT_FLOAT_EQ(mouseY(), 100.f);
    // A letterboxed mapping (1066.67 x 600 on 1920 x 1080) hands back what was set.
    ASSERT_TRUE(graphics(1920, 1080, 0, 60));
    setVirtualResolution(1066.6667f, 600.f);
    headless::mouseMoveVirtual(100.f, -33.f);
    EXPECT_FLOAT_EQ(mouseX(), 100.f);
    EXPECT_FLOAT_EQ(mouseY(), -33.f);
}
