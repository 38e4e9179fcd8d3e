#pragma once

namespace velmora::service {

// A 5 x 7 bitmap font of the digits 2-9 and the capital letters, for picture codes drawn
// without any windowing system.
inline constexpr int GlyphWidth = 5;
inline constexpr int GlyphHeight = 7;

// Whether the pixel (x, y) of the character's glyph is ink; false for characters without one.
bool GlyphPixel(char c, int x, int y);
bool HasGlyph(char c);

}  // namespace velmora::service
