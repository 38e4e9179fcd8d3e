#pragma once

#include <QString>

namespace velmora {

// The width in pixels of a label that holds `text` in a font of `fontSize` points: each
// double-byte (GBK) character takes one cell and each single-byte character half a cell, the
// cell width following the font size; a tab counts as four spaces. A font size outside the
// known sizes takes the cell of the nearest known size below it (6 at the least).
int EstimateTextWidth(const QString& text, int fontSize);

// The cell width of a font size in points.
int TextCellWidth(int fontSize);

}  // namespace velmora
