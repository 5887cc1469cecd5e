// Polled input: keys in the Windows virtual-key numbering, typed characters, the mouse in
// virtual units, the quit request, and the system poll that pumps window events.
#pragma once

#include "platform/UString.h"

namespace plat {

namespace VK {
constexpr int Back = 8, Tab = 9, Enter = 13, Escape = 27, Space = 32;
constexpr int Left = 37, Up = 38, Right = 39, Down = 40;
constexpr int LSys = 91, RSys = 92;  // left and right Command / system key
constexpr int F1 = 112, F2 = 113, F3 = 114, F4 = 115;
constexpr int LShift = 160, RShift = 161, LCtrl = 162, RCtrl = 163, LAlt = 164, RAlt = 165;
// Letters and digits use their upper-case character codes ('A' = 65, '0' = 48).
}  // namespace VK

// Pumps window, input and application events (and delivers pending network replies).
void pollSystem();

// Presses of the key since it was last read; reading resets the count. Auto-repeat does not
// count.
int keyHit(int vk);
// Presses of vk made while the key `held` (a Shift, Ctrl, Alt or system key) was down at that
// very moment; reading resets the count. A press of vk alone never counts here, however soon
// `held` goes down afterwards.
int keyHitWith(int held, int vk);
// Held now, or pressed during the last poll (a press and release between two polls counts as
// held until the next poll).
bool keyDown(int vk);
// Next typed character, 0 when none; Backspace, Tab, Enter and Escape arrive as 8, 9, 13, 27.
char32_t getChar();
void flushKeys();  // key hits, held keys stay held, and the character queue

// Mouse position in virtual units of the whole window (before any letterbox offset).
float mouseX();
float mouseY();
void moveMouse(float vx, float vy);
// Presses of a button since it was last read (1 left, 2 right, 3 middle); reading resets it.
int mouseHit(int button);
bool mouseDown(int button);
void flushMouse();

// True once the application has been asked to quit (window closed, session ending).
bool appTerminate();

}  // namespace plat
