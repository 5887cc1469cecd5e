// The graphics window and the 2D drawing layer: drawing state, pictures, rectangles, lines,
// clearing, virtual resolution, origin and viewport, flip and screen grab.
#pragma once

#include "platform/Picture.h"
#include "platform/UString.h"

namespace plat {

// Desktop size in pixels, read before any window exists.
int desktopWidth();
int desktopHeight();
// The part of the desktop a window may take: the desktop less its panels and docks; the desktop
// size when the system names no such part.
void desktopUsableArea(int& w, int& h);
// The frame the window manager puts round the open window, in pixels per side; all 0 when there
// is none or it is not known (no window, no window manager).
void windowFrame(int& top, int& left, int& bottom, int& right);
void setTitle(const UString& title);

// Opens the graphics window: depth 0 a w x h window, depth 32 full screen (w x h must be the
// desktop size). Opening again replaces the previous window; loaded pictures and fonts stay
// usable. False when the mode cannot be opened.
bool graphics(int w, int h, int depth, int hz);
bool graphicsOpen();
int graphicsWidth();   // pixels
int graphicsHeight();  // pixels
void showPointer();
void hidePointer();

// The whole window is mapped onto w x h virtual units (fractional allowed).
void setVirtualResolution(float w, float h);
float virtualWidth();
float virtualHeight();
// Added to every drawing position.
void setOrigin(float x, float y);
void getOrigin(float& x, float& y);
// Clip rectangle in virtual units (integers, as the letterbox truncates before calling).
void setViewport(int x, int y, int w, int h);
void getViewport(int& x, int& y, int& w, int& h);

void setClsColor(int r, int g, int b);
void getClsColor(int& r, int& g, int& b);
void cls();  // clears inside the current viewport

// Drawing state; applies to pictures, rectangles, lines and text.
void setColor(int r, int g, int b);  // 0..255, white by default
void getColor(int& r, int& g, int& b);
void setAlpha(float a);  // clamped to 0..1
float getAlpha();
void setScale(float sx, float sy);
void getScale(float& sx, float& sy);
void setRotation(float deg);  // turns +x toward +y on screen (clockwise)
// White, opaque, alpha blending, no rotation, scale 1: the state screens start their drawing from.
void whiteState();
float getRotation();
namespace Blend {
constexpr int Solid = 1;
constexpr int Mask = 2;
constexpr int Alpha = 3;
constexpr int Light = 4;  // additive
constexpr int Shade = 5;  // multiply
}  // namespace Blend
void setBlend(int code);
int getBlend();

// Draws cell `frame` of a picture at (x, y) + origin, about its handle, with the state above.
void drawImage(const PictureRef& p, float x, float y, int frame = 0);
// Filled rectangle; a negative width or height extends to the left / upward. Scaled and
// rotated about (x, y) like a picture whose handle is (0, 0).
void drawRect(float x, float y, float w, float h);
void drawLine(float x1, float y1, float x2, float y2);

// Shows the back buffer; with sync the frame is paced to 60 Hz without busy waiting.
void flip(bool sync = true);
// Grabs pixels of the back buffer (window pixels, top-left origin).
Pixmap grabPixmap(int x, int y, int w, int h);

// Counters of the last flipped frame (for benchmarks and performance reports).
struct FrameStats {
    int drawCalls = 0;      // GL draw calls (batches)
    int quads = 0;          // pictures, rectangles and glyphs submitted
    int textureChanges = 0;
};
FrameStats lastFrameStats();

}  // namespace plat
