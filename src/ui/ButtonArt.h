#pragma once

#include <QImage>

namespace velmora {

// The toolkit's own button pictures, drawn in code. The shared state images shipped in assets/
// are made from the same drawing (scripts/make-button-images), and the picture buttons fall back
// to it when a file beside the program is missing or unreadable.
enum class ButtonArt {
    Normal,   // "btn_highlight1.png"
    Hot,      // "btn_highlight.png"
    Pressed,  // "btn_down.png"
    PrimaryNormal,
    PrimaryHot,
    PrimaryPressed,
};

// 120 x 40, laid out for nine-slice drawing with the borders 3, 3, 65, 19: every row is uniform
// between the left and right borders and the corners fit inside them. Drawn at the device pixel
// ratio (120 x 40 times it, marked with it).
QImage DrawButtonArt(ButtonArt art, qreal ratio = 1.0);

// The same drawing, kept once per ratio and shared by every button that shows it (at
// InitialRatio() first; a button painting it elsewhere asks for it at its own ratio).
QImage SharedButtonArt(ButtonArt art);

}  // namespace velmora
