// Polled input: SDL events mapped to virtual-key numbers, hit counters, the typed-character queue
// and the mouse; the headless backend feeds the same state from its scripts.
#include "platform/Input.h"

#include <SDL.h>

#include <signal.h>

#include <array>
#include <csignal>
#include <deque>
#include <functional>
#include <vector>

#include "platform/Draw.h"
#include "platform/detail/Core.h"
#include "platform/detail/Internal.h"

namespace plat {

namespace {

// Virtual-key numbers index the key arrays directly, so 1..255 are usable. Slot 0 stands for "no
// key": vkFromScancode returns it and validKey rejects it.
constexpr int kKeys = 256;
constexpr int kButtons = 4;  // 1..3 used
// Once this many characters wait, inputChar drops the new ones and keeps the old, so the queue
// stays bounded while nobody calls getChar.
constexpr std::size_t kMaxQueuedChars = 4096;
// The keys whose state is taken at every press, for presses made while one of them is down.
constexpr std::array<int, 8> kHeldKeys{VK::LShift, VK::RShift, VK::LCtrl, VK::RCtrl,
                                       VK::LAlt,   VK::RAlt,   VK::LSys,  VK::RSys};

// The polled state in one value, so that inputReset can replace it as a whole. Events write it
// through the detail::input functions; the public queries read it, and reading a hit counter also
// clears it.
struct InputState {
    std::array<int, kKeys> hits{};
    // hitsWith[i][vk]: presses of vk while kHeldKeys[i] was down.
    std::array<std::array<int, kKeys>, kHeldKeys.size()> hitsWith{};
    // Follows key-down and key-up; flushKeys leaves it alone, so a held key stays held.
    std::array<bool, kKeys> down{};
    // Pressed since the last poll began: a key pressed and released between two polls
    // still reads as held until the next poll, so a short press under a slow frame counts.
    std::array<bool, kKeys> pressedThisPoll{};
    std::deque<char32_t> chars;
    std::array<int, kButtons> mouseHits{};
    std::array<bool, kButtons> mouseDown{};
    // Written on virtual moves too, so that mouseX and mouseY can convert from it once the mapping
    // changes.
    float px = 0.f, py = 0.f;  // window pixels
    // The virtual position last set, handed back exactly while the mapping is unchanged.
    bool haveVirtual = false;
    float vx = 0.f, vy = 0.f;
    // The drawing and virtual sizes at the moment vx and vy were set; sameMapping compares all
    // four with the current ones.
    int mapGW = 0, mapGH = 0;
    float mapVW = 0.f, mapVH = 0.f;
    bool quit = false;
};

InputState g_in;
// Set from a signal handler: only a lock-free flag may be touched there.
volatile std::sig_atomic_t g_signalQuit = 0;

void onQuitSignal(int) { g_signalQuit = 1; }

bool validKey(int vk) { return vk > 0 && vk < kKeys; }
bool validButton(int b) { return b >= 1 && b < kButtons; }

// The index found here is also the first index of hitsWith and the bit number in the held masks;
// -1 for a key that is not in the list.
int heldIndex(int vk) {
    for (std::size_t i = 0; i < kHeldKeys.size(); ++i)
        if (kHeldKeys[i] == vk) return static_cast<int>(i);
    return -1;
}

// The held keys the event itself reports as down (a key held since before the window had the
// focus sends no key-down of its own).
unsigned heldFromSdlMods(Uint16 mod) {
    // Must stay in the order of kHeldKeys, because bit i of the result stands for kHeldKeys[i].
    // Left Ctrl alone matches index 2 and gives 1u << 2 = 4.
    const Uint16 bits[kHeldKeys.size()] = {KMOD_LSHIFT, KMOD_RSHIFT, KMOD_LCTRL, KMOD_RCTRL,
                                           KMOD_LALT,   KMOD_RALT,   KMOD_LGUI,  KMOD_RGUI};
    unsigned held = 0;
    for (std::size_t i = 0; i < kHeldKeys.size(); ++i)
        if (mod & bits[i]) held |= 1u << i;
    return held;
}

// Pixels -> virtual units of the whole window (identity while no window or mapping exists).
float toVirtual(float p, int pixels, float virtualUnits) {
    if (pixels <= 0 || virtualUnits <= 0.f) return p;
    // Pixel 960 of 1920 with 1280 virtual units gives 960 * 1280 / 1920 = 640.
    return p * virtualUnits / static_cast<float>(pixels);
}
// The inverse of toVirtual, with the same identity fallback so that both directions agree while no
// mapping exists.
float toPixels(float v, int pixels, float virtualUnits) {
    if (pixels <= 0 || virtualUnits <= 0.f) return v;
    return v * static_cast<float>(pixels) / virtualUnits;
}

// SDL scancode -> Windows virtual-key number, 0 for keys the game has no number for.
int vkFromScancode(SDL_Scancode sc) {
    // SDL numbers the letters consecutively, so the offset carries over: C is 2 after A and gives
    // 65 + 2 = 67. Scancodes name physical keys, so the result does not follow the keyboard
    // layout.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
    // SDL places 0 after 9, unlike the character codes, so it cannot be part of the range above.
    if (sc == SDL_SCANCODE_0) return '0';
    // Counted from VK::F1 = 112, so F5 gives 116.
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return 112 + (sc - SDL_SCANCODE_F1);
    // Keypad 1..9 become 97..105. Keypad 0 comes after 9 in SDL but before 1 here, so the switch
    // maps it to 96.
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return 97 + (sc - SDL_SCANCODE_KP_1);
    switch (sc) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
        case SDL_SCANCODE_RETURN2: return VK::Enter;
        case SDL_SCANCODE_ESCAPE: return VK::Escape;
        case SDL_SCANCODE_SPACE: return VK::Space;
        case SDL_SCANCODE_BACKSPACE: return VK::Back;
        case SDL_SCANCODE_TAB: return VK::Tab;
        case SDL_SCANCODE_LEFT: return VK::Left;
        case SDL_SCANCODE_UP: return VK::Up;
        case SDL_SCANCODE_RIGHT: return VK::Right;
        case SDL_SCANCODE_DOWN: return VK::Down;
        case SDL_SCANCODE_LSHIFT: return VK::LShift;
        case SDL_SCANCODE_RSHIFT: return VK::RShift;
        case SDL_SCANCODE_LCTRL: return VK::LCtrl;
        case SDL_SCANCODE_RCTRL: return VK::RCtrl;
        case SDL_SCANCODE_LALT: return VK::LAlt;
        case SDL_SCANCODE_RALT: return VK::RAlt;
        case SDL_SCANCODE_LGUI: return VK::LSys;
        case SDL_SCANCODE_RGUI: return VK::RSys;
        case SDL_SCANCODE_KP_0: return 96;
        case SDL_SCANCODE_INSERT: return 45;
        case SDL_SCANCODE_DELETE: return 46;
        case SDL_SCANCODE_HOME: return 36;
        case SDL_SCANCODE_END: return 35;
        case SDL_SCANCODE_PAGEUP: return 33;
        case SDL_SCANCODE_PAGEDOWN: return 34;
        default: return 0;
    }
}

// SDL numbers the buttons 1 left, 2 middle, 3 right; the game uses 1 left, 2 right, 3 middle.
int gameButton(int sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 3;
        // Further buttons become 0, which validButton rejects, so their presses are ignored.
        default: return 0;
    }
}

// Window coordinates (what SDL reports for the mouse) -> drawable pixels (what graphicsWidth()
// counts); they differ on high-density displays.
void drawableScale(Uint32 windowId, float& sx, float& sy) {
    // Both outputs are set before any early return; a missing window or a size of zero leaves the
    // scale at 1.
    sx = sy = 1.f;
    // An event without a window id, such as the ones the test functions push, uses the window
    // under the mouse.
    SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : SDL_GetMouseFocus();
    if (!w) return;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    // A window 800 wide with a drawable 1600 wide gives sx = 2, so mouse x 100 becomes pixel 200.
    if (ww > 0 && dw > 0) sx = static_cast<float>(dw) / static_cast<float>(ww);
    if (wh > 0 && dh > 0) sy = static_cast<float>(dh) / static_cast<float>(wh);
}

void mouseAt(Uint32 windowId, Sint32 x, Sint32 y) {
    float sx, sy;
    drawableScale(windowId, sx, sy);
    detail::inputMouseMovePixels(static_cast<float>(x) * sx, static_cast<float>(y) * sy);
}

// Empties the SDL queue and passes each handled event to the detail::input functions. Unknown keys
// and buttons arrive there as 0 and are dropped by the range checks.
void drainSdlEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING: detail::inputQuit(); break;
            case SDL_KEYDOWN:
                detail::inputKeyDown(vkFromScancode(e.key.keysym.scancode), e.key.repeat != 0,
                                     heldFromSdlMods(e.key.keysym.mod));
                break;
            case SDL_KEYUP: detail::inputKeyUp(vkFromScancode(e.key.keysym.scancode)); break;
            case SDL_TEXTINPUT: {
                // One text event may carry several characters, queued one by one. Zero is left out
                // because getChar returns 0 for an empty queue.
                for (char32_t c : fromUtf8(e.text.text))
                    if (c != 0) detail::inputChar(c);
                break;
            }
            case SDL_MOUSEMOTION: mouseAt(e.motion.windowID, e.motion.x, e.motion.y); break;
            case SDL_MOUSEBUTTONDOWN:
                // The position is updated before the press is counted, so a click is read at the
                // place it happened even if no motion event came first.
                mouseAt(e.button.windowID, e.button.x, e.button.y);
                detail::inputMouseDown(gameButton(e.button.button));
                break;
            case SDL_MOUSEBUTTONUP: detail::inputMouseUp(gameButton(e.button.button)); break;
            case SDL_WINDOWEVENT: detail::onWindowEvent(&e); break;
            default: break;
        }
    }
}

void pollSdl() {
    detail::ensureSdlVideo();
    drainSdlEvents();
}

}  // namespace

namespace detail {

// The signal flag and the poll hooks lie outside InputState and survive this.
void inputReset() { g_in = InputState{}; }

// Bit i of alsoHeld stands for kHeldKeys[i]. Repeats refresh the held state and may queue a
// character but raise no counter.
void inputKeyDown(int vk, bool repeat, unsigned alsoHeld) {
    if (!validKey(vk)) return;
    if (!repeat) {
        ++g_in.hits[vk];
        // A key never counts as held with itself, even when the event's modifier mask already
        // includes it. Pressing A (65) with left Shift and left Ctrl down raises both
        // hitsWith[0][65] and hitsWith[2][65].
        for (std::size_t i = 0; i < kHeldKeys.size(); ++i)
            if (kHeldKeys[i] != vk && (g_in.down[kHeldKeys[i]] || (alsoHeld & (1u << i))))
                ++g_in.hitsWith[i][vk];
    }
    g_in.down[vk] = true;
    g_in.pressedThisPoll[vk] = true;
    // Editing keys reach text entries through the character queue, repeats included.
    if (vk == VK::Back || vk == VK::Tab || vk == VK::Enter || vk == VK::Escape) inputChar(static_cast<char32_t>(vk));
}

// pressedThisPoll is left set, which lets keyDown still report a press released within the same
// poll.
void inputKeyUp(int vk) {
    if (validKey(vk)) g_in.down[vk] = false;
}

void inputChar(char32_t c) {
    if (g_in.chars.size() < kMaxQueuedChars) g_in.chars.push_back(c);
}

void inputMouseMovePixels(float px, float py) {
    g_in.px = px;
    g_in.py = py;
    // A pixel move overrides the position set by inputMouseMoveVirtual; reads convert from pixels
    // again.
    g_in.haveVirtual = false;
}

// Keeps the exact virtual values beside the pixels, because converting to pixels and back in float
// could return a slightly different number.
void inputMouseMoveVirtual(float vx, float vy) {
    g_in.mapGW = graphicsWidth();
    g_in.mapGH = graphicsHeight();
    g_in.mapVW = virtualWidth();
    g_in.mapVH = virtualHeight();
    g_in.px = toPixels(vx, g_in.mapGW, g_in.mapVW);
    g_in.py = toPixels(vy, g_in.mapGH, g_in.mapVH);
    g_in.vx = vx;
    g_in.vy = vy;
    g_in.haveVirtual = true;
}

// SDL counts subsystem initialisations, so one that is already up is not started a second time.
bool sdlEventsForTests() { return SDL_WasInit(SDL_INIT_EVENTS) || SDL_InitSubSystem(SDL_INIT_EVENTS) == 0; }

// The event takes effect at the next drain. Its modifier mask stays empty, so combinations rest on
// earlier key-down events.
void pushSdlKeyForTests(int scancode, bool down, bool repeat) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    SDL_PushEvent(&e);
}

void pushSdlTextForTests(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Text longer than the event's fixed buffer is cut, and the result is always terminated.
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    SDL_PushEvent(&e);
}

void pushSdlButtonForTests(int sdlButton, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = static_cast<Uint8>(sdlButton);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void pushSdlQuitForTests() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

// Drains without starting a new poll: pressedThisPoll is not cleared and no hooks run.
void pumpSdlForTests() { drainSdlEvents(); }

int vkFromSdlScancode(int scancode) { return vkFromScancode(static_cast<SDL_Scancode>(scancode)); }
int gameButtonFromSdl(int sdlButton) { return gameButton(sdlButton); }

void inputMouseDown(int button) {
    if (!validButton(button)) return;
    ++g_in.mouseHits[button];
    g_in.mouseDown[button] = true;
}

void inputMouseUp(int button) {
    if (validButton(button)) g_in.mouseDown[button] = false;
}

void inputQuit() { g_in.quit = true; }

// Clears both sources, since appTerminate reports either one.
void inputQuitForget() {
    g_in.quit = false;
    g_signalQuit = 0;
}

void installQuitSignals() {
    struct sigaction old{};
    // Takes the signal over only while its handling is the default one, so a process started with
    // SIGHUP ignored, as nohup does, goes on ignoring it.
    if (::sigaction(SIGHUP, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) return;
    struct sigaction sa{};
    sa.sa_handler = onQuitSignal;
    sigemptyset(&sa.sa_mask);
    // Lets interrupted system calls that support it resume instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGHUP, &sa, nullptr);
}

// An id of 0 marks a hook as removed and waiting to be erased.
struct PollHook {
    int id;
    std::function<void()> fn;
};
// Hooks registered during a run are parked in `added`, because growing `hooks` could move the
// std::function that is being executed.
struct PollHooks {
    std::vector<PollHook> hooks;
    std::vector<PollHook> added;  // registered while the hooks run
    bool running = false;
    int nextId = 1;
};
PollHooks& pollHooks() {
    static PollHooks h;
    return h;
}

// Ids start at 1, which leaves 0 free as the removal mark and as "no hook" for callers. A hook
// added by a running hook is first called in the next poll.
int addPollHook(std::function<void()> fn) {
    PollHooks& h = pollHooks();
    const int id = h.nextId++;
    (h.running ? h.added : h.hooks).push_back({id, std::move(fn)});
    return id;
}

void removePollHook(int id) {
    PollHooks& h = pollHooks();
    // Both lists are searched, as a hook registered during this run may be removed before it is
    // merged.
    for (auto* list : {&h.hooks, &h.added})
        for (auto& hook : *list)
            if (hook.id == id) hook.id = 0;  // erased after the current run, never mid-call
    if (!h.running) std::erase_if(h.hooks, [](const PollHook& p) { return p.id == 0; });
}

// Runs every hook without allocating when nothing changes.
void runPollHooks() {
    PollHooks& h = pollHooks();
    if (h.hooks.empty()) return;
    h.running = true;
    // The id is tested just before each call, so a hook removed by an earlier one in this run is
    // no longer called. The index stays valid because nothing is inserted or erased meanwhile.
    for (std::size_t i = 0; i < h.hooks.size(); ++i)
        if (h.hooks[i].id != 0 && h.hooks[i].fn) h.hooks[i].fn();
    h.running = false;
    std::erase_if(h.hooks, [](const PollHook& p) { return p.id == 0; });
    for (auto& p : h.added)
        if (p.id != 0) h.hooks.push_back(std::move(p));
    h.added.clear();
}

}  // namespace detail

void pollSystem() {
    // Cleared before new events arrive, so presses from this poll read as held until the next one
    // begins. Hooks run last and see this poll's input.
    g_in.pressedThisPoll.fill(false);
    if (detail::headless())
        detail::runHeadlessPollScripts();
    else
        pollSdl();
    detail::audioPump();
    detail::runPollHooks();
}

int keyHit(int vk) {
    if (!validKey(vk)) return 0;
    int n = g_in.hits[vk];
    // hitsWith is counted apart: a press of C with left Ctrl down can be read once here and once
    // through keyHitWith.
    g_in.hits[vk] = 0;
    return n;
}

int keyHitWith(int held, int vk) {
    const int i = heldIndex(held);
    if (i < 0 || !validKey(vk)) return 0;
    int& hits = g_in.hitsWith[static_cast<std::size_t>(i)][vk];
    const int n = hits;
    hits = 0;
    return n;
}

bool keyDown(int vk) { return validKey(vk) && (g_in.down[vk] || g_in.pressedThisPoll[vk]); }

char32_t getChar() {
    if (g_in.chars.empty()) return 0;
    char32_t c = g_in.chars.front();
    g_in.chars.pop_front();
    return c;
}

void flushKeys() {
    g_in.hits.fill(0);
    for (auto& h : g_in.hitsWith) h.fill(0);
    g_in.pressedThisPoll.fill(false);  // a short press already released is a pending hit too
    g_in.chars.clear();
}

namespace {
// A change in any of the four sizes gives the same pixel another virtual position, so the stored
// one no longer applies.
bool sameMapping() {
    return g_in.haveVirtual && g_in.mapGW == graphicsWidth() && g_in.mapGH == graphicsHeight() &&
           g_in.mapVW == virtualWidth() && g_in.mapVH == virtualHeight();
}
}  // namespace

float mouseX() { return sameMapping() ? g_in.vx : toVirtual(g_in.px, graphicsWidth(), virtualWidth()); }
float mouseY() { return sameMapping() ? g_in.vy : toVirtual(g_in.py, graphicsHeight(), virtualHeight()); }

void moveMouse(float vx, float vy) {
    detail::inputMouseMoveVirtual(vx, vy);
    if (!detail::headless()) {
        if (SDL_Window* w = SDL_GetMouseFocus()) {
            float sx, sy;
            drawableScale(SDL_GetWindowID(w), sx, sy);
            // SDL expects window coordinates, so the drawable scale is divided out again: pixel
            // 300 at scale 2 becomes 150.
            SDL_WarpMouseInWindow(w, static_cast<int>(g_in.px / sx), static_cast<int>(g_in.py / sy));
        }
    }
}

int mouseHit(int button) {
    if (!validButton(button)) return 0;
    int n = g_in.mouseHits[button];
    g_in.mouseHits[button] = 0;
    return n;
}

bool mouseDown(int button) { return validButton(button) && g_in.mouseDown[button]; }

// Drops pending presses only; held buttons and the position stay.
void flushMouse() { g_in.mouseHits.fill(0); }

bool appTerminate() { return g_in.quit || g_signalQuit != 0; }

}  // namespace plat
