#pragma once

#include <QString>

#include <optional>

namespace velmora {

// How a start ends before showing any window of its own.
struct EarlyEnd {
    int status = 0;
    QString message;  // told to the user first, when not empty
};

// The client as the program's starter sees it. The starter links only the toolkit: it shows the
// splash at once and loads the client module (the client and its many libraries: the network,
// charts, printing, spreadsheets, QR codes) while the splash is on the screen.
class ClientProgram {
public:
    virtual ~ClientProgram() = default;
    // Builds the main window with its panes and shows it with the login pane.
    virtual void ShowMainWindow() = 0;
    // None for the client. A start on the data of a client already running is not one: that
    // client was asked to come forward and this start ends (status 0, nothing to tell), or it
    // did not answer, or the data folder cannot be locked (status 1, the user is told why).
    virtual std::optional<EarlyEnd> earlyEnd() const = 0;
};

// The module's one entry, found by this name: takes the user's data folder (or hands over to the
// client that has it), prepares the fonts, the toolkit and what the exchanges stand on (the
// application object exists) and returns the client; the caller owns it and deletes it before
// the application object goes.
inline constexpr char ClientProgramEntry[] = "velmora_client_program";
using ClientProgramFactory = ClientProgram* (*)();

}  // namespace velmora
