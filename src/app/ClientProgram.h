#pragma once

namespace velmora {

// The client as the program's starter sees it. The starter links only the toolkit: it shows the
// splash at once and loads the client module (the client and its many libraries: the network,
// charts, printing, spreadsheets, QR codes) while the splash is on the screen.
class ClientProgram {
public:
    virtual ~ClientProgram() = default;
    // Builds the main window with its panes and shows it with the login pane.
    virtual void ShowMainWindow() = 0;
};

// The module's one entry, found by this name: prepares the fonts, the toolkit and what the
// exchanges stand on (the application object exists) and returns the client; the caller owns it
// and deletes it before the application object goes.
inline constexpr char ClientProgramEntry[] = "velmora_client_program";
using ClientProgramFactory = ClientProgram* (*)();

}  // namespace velmora
