// Pictures and animation strips: decoded from PNG/JPEG, kept as CPU pixmaps (for collision
// layers and re-uploads) and drawn through the drawing layer. Every function here accepts a
// null picture (a picture that failed to load) and then does nothing or returns 0.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/UString.h"

namespace plat {

// Load flags. Default = Filtered. Masked makes black pixels transparent, but only in pictures
// without an alpha channel (so dark outlines in alpha PNGs survive).
namespace ImgFlag {
constexpr int Default = -1;
constexpr int None = 0;
constexpr int Masked = 1;
constexpr int Filtered = 2;
constexpr int Mipmapped = 4;
}  // namespace ImgFlag

// RGBA, 8 bits per channel, row-major, not premultiplied.
struct Pixmap {
    int w = 0;
    int h = 0;
    std::vector<std::uint32_t> rgba;  // 0xAABBGGRR (byte order R, G, B, A in memory)
    std::uint32_t at(int x, int y) const { return rgba[static_cast<std::size_t>(y) * w + x]; }
};

class Picture;
using PictureRef = std::shared_ptr<Picture>;

// A picture of one cell, or null when the file is missing or cannot be decoded (no message:
// callers that report use their own message text).
PictureRef loadPicture(const UString& path, int flags = ImgFlag::Default);
// An animation strip: `count` cells of cellW x cellH starting at cell `first`, cells numbered
// left to right, top to bottom. A picture larger than the cells asked for is fine; cells
// beyond a picture that is too small are empty.
PictureRef loadStrip(const UString& path, int cellW, int cellH, int first, int count,
                     int flags = ImgFlag::Default);
// Called with the path of every picture file read for loadPicture or loadStrip, decoded or not
// (measurements list what the start-up loads); none by default.
void setPictureReadObserver(std::function<void(const UString& path)> observer);
// A picture made from pixels (tests, grabs, generated pictures).
PictureRef pictureFromPixmap(const Pixmap& pm, int flags = ImgFlag::Default);

int imageWidth(const PictureRef& p);   // of one cell
int imageHeight(const PictureRef& p);  // of one cell
int imageFrames(const PictureRef& p);  // number of cells (1 for a single picture)
float handleX(const PictureRef& p);
float handleY(const PictureRef& p);
void setHandle(const PictureRef& p, float x, float y);
void midHandle(const PictureRef& p);  // handle at (width / 2, height / 2) as reals
UString imagePath(const PictureRef& p);
// The pixels of one cell (empty pixmap for a null picture or a cell out of range).
Pixmap cellPixmap(const PictureRef& p, int cell);

// PNG file I/O for screenshots, fixtures and tools.
bool savePng(const Pixmap& pm, const UString& path);
bool decodeImageFile(const UString& path, Pixmap& out);
// Width and height from a PNG or JPEG file's header, without decoding it (to refuse huge
// pictures from outside before they are decoded). False when the header cannot be read.
bool imageFileSize(const UString& path, int& w, int& h);

}  // namespace plat
