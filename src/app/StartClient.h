#pragma once

namespace velmora {

// The program entry: prepares fonts and the toolkit, shows the splash, and 1.5 seconds later
// builds the main window with every pane and shows the login pane. Returns when the program ends.
int StartClient(int argc, char** argv);

// Maps the fonts the client names ("微软雅黑", "宋体") to installed CJK faces and sets the default
// text font ("宋体" at 12 pixels). Also used by tests that draw panes.
void PrepareFonts();

}  // namespace velmora
