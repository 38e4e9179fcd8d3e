#pragma once

#include <QColor>

#include "ui/Palette.h"
#include "ui/SkinStyle.h"

namespace velmora {

// The looks shared by the account panes and windows.

// Texts beside the boxes and links.
inline constexpr QColor AccountTextColour = Palette::Caption;
inline constexpr QColor AccountLinkColour = Palette::Accent;
inline constexpr QColor AccountLinkHoverColour = Palette::LinkHover;
// Thin rules of the decoration.
inline constexpr QColor AccountRuleColour = Palette::AccountRule;

// The buttons of the account panes: the blue button picture for all three states, a white
// caption in "微软雅黑" 13, hand cursor.
PictureButtonStyle AccountButtonStyle();

}  // namespace velmora
