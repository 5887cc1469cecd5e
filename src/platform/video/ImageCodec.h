// PNG and JPEG decoding to RGBA pixmaps, and PNG encoding (libpng, libjpeg).
#pragma once

#include <string>
#include <string_view>

#include "platform/Picture.h"

namespace plat::video {

// Pictures larger than this on either side are refused (a damaged header must not make us
// allocate gigabytes).
constexpr int kMaxImageSide = 16384;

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
