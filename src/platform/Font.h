// Image fonts made from TrueType files (FreeType), glyphs rasterised on demand.
#pragma once

#include <memory>

#include "platform/UString.h"

namespace plat {

class Font;
using FontRef = std::shared_ptr<Font>;

// Null when the file is missing or is not a font. `smooth` anti-aliases.
FontRef loadFont(const UString& path, int pixelSize, bool smooth = true);
void setFont(const FontRef& f);  // null: no current font, text draws and measures nothing
FontRef currentFont();
// Unscaled width and height in virtual units of the text in the current font; the height is
// the font's line height, whatever the text.
int textWidth(const UString& text);
int textHeight(const UString& text);
// Draws the text with its top-left corner at (x, y) + origin, with the current colour, alpha,
// scale and rotation.
void drawText(const UString& text, float x, float y);

}  // namespace plat
