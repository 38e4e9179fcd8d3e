#pragma once

#include <QIcon>

namespace velmora {

// The program's icon, drawn from the mark the package installs (packaging/icons/velmora.svg,
// stored in the program) at the sizes windows and trays ask for, from 16 to 64 pixels.
const QIcon& ApplicationIcon();

// Makes it the icon of every window of the program (the tray's too) and names the program's
// desktop entry ("velmora"), by which Wayland desktops find the program's name and icon.
void InstallApplicationIcon();

}  // namespace velmora
