#pragma once

#include <QColor>

#include "ui/SkinStyle.h"

namespace velmora {

// The looks shared by the account panes and windows.

// Texts beside the boxes and links.
inline const QColor AccountTextColour{96, 96, 96};
inline const QColor AccountLinkColour{0, 136, 255};
inline const QColor AccountLinkHoverColour{255, 96, 200};
// Thin rules of the decoration.
inline const QColor AccountRuleColour{214, 224, 236};

// The buttons of the account panes: the blue button picture for all three states, a white
// caption in "微软雅黑" 13, hand cursor.
PictureButtonStyle AccountButtonStyle();

}  // namespace velmora
