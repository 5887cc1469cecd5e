// The SDL window and its OpenGL 3.3 core context: made once, reconfigured on every mode change
// so textures live as long as the program.
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>

#include "platform/detail/Internal.h"
#include "platform/video/Video.h"

namespace plat::video {

namespace {

SDL_Window* g_win = nullptr;
SDL_GLContext g_ctx = nullptr;
std::string g_title = "The Quillmere";
bool g_pointerShown = true;

// Waits briefly for the window system to apply a new size (X11 applies it asynchronously).
void settle(int wantW, int wantH) {
    for (int i = 0; i < 50; ++i) {
        SDL_PumpEvents();
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(g_win, &w, &h);
        if (w == wantW && h == wantH) return;
        SDL_Delay(10);
    }
}

}  // namespace

void sdlDesktop(int& w, int& h) {
    detail::ensureSdlVideo();
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(0, &m) == 0) {
        w = m.w;
        h = m.h;
    } else {
        w = 1024;
        h = 768;
    }
}

void sdlUsableArea(int& w, int& h) {
    detail::ensureSdlVideo();
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(0, &r) == 0 && r.w > 0 && r.h > 0) {
        w = r.w;
        h = r.h;
    } else {
        sdlDesktop(w, h);
    }
}

void sdlWindowFrame(int& top, int& left, int& bottom, int& right) {
    top = left = bottom = right = 0;
    if (!g_win || SDL_GetWindowBordersSize(g_win, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
}

bool sdlOpen(int w, int h, bool fullScreen) {
    detail::ensureSdlVideo();
    int dw = 0, dh = 0;
    sdlDesktop(dw, dh);
    if (!g_win) {
        // Mesa's software rasteriser (no GPU, e.g. a virtual X server) otherwise starts a thread
        // per core and spends most of an idle 60 Hz frame waking them; two are plenty for 2D.
        // GPU drivers ignore the variable, and a value the user set is kept.
        setenv("LP_NUM_THREADS", "2", 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        Uint32 flags = SDL_WINDOW_OPENGL | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        g_win = SDL_CreateWindow(g_title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 fullScreen ? dw : w, fullScreen ? dh : h, flags);
        if (!g_win) {
            std::fprintf(stderr, "window: %s\n", SDL_GetError());
            return false;
        }
        g_ctx = SDL_GL_CreateContext(g_win);
        if (!g_ctx) {
            std::fprintf(stderr, "GL context: %s\n", SDL_GetError());
            SDL_DestroyWindow(g_win);
            g_win = nullptr;
            return false;
        }
        SDL_GL_MakeCurrent(g_win, g_ctx);
        if (!rendererInit()) {
            SDL_GL_DeleteContext(g_ctx);
            SDL_DestroyWindow(g_win);
            g_ctx = nullptr;
            g_win = nullptr;
            return false;
        }
        SDL_ShowCursor(g_pointerShown ? SDL_ENABLE : SDL_DISABLE);
    } else {
        if (SDL_SetWindowFullscreen(g_win, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            std::fprintf(stderr, "full screen: %s\n", SDL_GetError());
            return false;
        }
        if (!fullScreen) {
            SDL_SetWindowSize(g_win, w, h);
            SDL_SetWindowPosition(g_win, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        } else {
            SDL_SetWindowSize(g_win, dw, dh);
        }
    }
    SDL_ShowWindow(g_win);
    settle(fullScreen ? dw : w, fullScreen ? dh : h);
    SDL_GL_SetSwapInterval(sdlRefreshIs60() ? 1 : 0);
    return true;
}

void sdlDrawableSize(int& w, int& h) {
    w = h = 0;
    if (g_win) SDL_GL_GetDrawableSize(g_win, &w, &h);
}

bool sdlRefreshIs60() {
    if (!g_win) return false;
    SDL_DisplayMode m;
    if (SDL_GetWindowDisplayMode(g_win, &m) != 0) return false;
    return m.refresh_rate >= 59 && m.refresh_rate <= 61;
}

void sdlSwap() {
    if (g_win) SDL_GL_SwapWindow(g_win);
}

void sdlClose() {
    if (!g_win) return;
    rendererShutdown();
    SDL_GL_DeleteContext(g_ctx);
    SDL_DestroyWindow(g_win);
    g_ctx = nullptr;
    g_win = nullptr;
}

void sdlSetTitle(const std::string& utf8) {
    g_title = utf8;
    if (g_win) SDL_SetWindowTitle(g_win, g_title.c_str());
}

void sdlShowPointer(bool show) {
    g_pointerShown = show;
    detail::ensureSdlVideo();
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace plat::video

namespace plat::detail {

void onWindowEvent(const void* sdlEvent) {
    const auto* ev = static_cast<const SDL_Event*>(sdlEvent);
    if (!ev || ev->type != SDL_WINDOWEVENT) return;
    if (ev->window.event != SDL_WINDOWEVENT_SIZE_CHANGED && ev->window.event != SDL_WINDOWEVENT_RESIZED) return;
    auto& win = video::window();
    if (!win.open) return;
    int w = 0, h = 0;
    video::sdlDrawableSize(w, h);
    // A minimised window reports 0 x 0: keep the last real size, so no mapping divides by it.
    if (w <= 0 || h <= 0 || (w == win.w && h == win.h)) return;
    win.w = w;
    win.h = h;
    ++win.version;
}

}  // namespace plat::detail
