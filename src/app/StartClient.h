#pragma once

#include <memory>

#include "app/ClientProgram.h"

namespace velmora {

// The client proper: prepares the fonts, the toolkit and the exchange's objects at once, and
// builds the main window with every pane when asked to show it. The application object must
// exist; the client is deleted before it.
std::unique_ptr<ClientProgram> MakeDesktopClient();

// Maps the fonts the client names ("微软雅黑", "宋体") to installed CJK faces and sets the default
// text font ("宋体" at 12 pixels). Also used by tests that draw panes.
void PrepareFonts();

}  // namespace velmora
