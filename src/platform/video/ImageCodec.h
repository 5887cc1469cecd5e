// PNG and JPEG decoding to RGBA pixmaps, and PNG encoding (libpng, libjpeg).
#pragma once

#include <string>
#include <string_view>

#include "platform/Picture.h"

namespace plat::video {

// Pictures larger than this on either side, or in all, are refused (a damaged header must not
// make us allocate gigabytes).
constexpr int kMaxImageSide = 16384;
constexpr long long kMaxImagePixels = 32LL * 1024 * 1024;

inline bool sizeAllowed(long long w, long long h, long long count = 1) {
    return w > 0 && h > 0 && count > 0 && w <= kMaxImageSide && h <= kMaxImageSide &&
           w * h <= kMaxImagePixels && w * h * count <= kMaxImagePixels;
}

struct Decoded {
    Pixmap pm;
    bool hasAlpha = false;  // an alpha channel or a transparent colour in the file
};

// By content (PNG/JPEG signature), else by the file name's extension. False when the bytes are
// neither or are damaged.
bool decodeImage(std::string_view bytes, const std::string& nameHint, Decoded& out);
bool decodePng(std::string_view bytes, Decoded& out);
bool decodeJpeg(std::string_view bytes, Decoded& out);
bool encodePng(const Pixmap& pm, std::string& out);

}  // namespace plat::video
