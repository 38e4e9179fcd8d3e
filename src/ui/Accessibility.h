#pragma once

namespace velmora {

// Makes every skin control readable by screen readers through Qt's accessibility interfaces:
// picture and navigation buttons are push buttons named by their captions, labels are static
// text named by their text, link labels are links, images are graphics, panels are panes, and
// the skinned message box is a dialog named by its title and described by its text. Safe to call
// more than once; the controls call it themselves.
void InstallSkinAccessibility();

}  // namespace velmora
