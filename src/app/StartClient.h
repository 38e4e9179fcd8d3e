#pragma once

#include <memory>

#include "app/ClientProgram.h"

namespace velmora {

// The client proper: takes the user's data folder first (`SingleClient`), then prepares the
// fonts, the toolkit and the exchange's objects, and builds the main window with every pane when
// asked to show it. When another client holds the folder, this start is no client: it asked that
// one to come forward, or tells why it could not (`ClientProgram::earlyEnd`). The application
// object must exist; the client is deleted before it.
std::unique_ptr<ClientProgram> MakeDesktopClient();

// Maps the fonts the client names ("微软雅黑", "宋体") to installed CJK faces and sets the default
// text font ("宋体" at 12 pixels). Also used by tests that draw panes.
void PrepareFonts();

}  // namespace velmora
