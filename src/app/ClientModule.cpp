// The client module's entry, which the starter (main.cpp) looks up by name once the splash shows.
#include <QtGlobal>

#include "app/StartClient.h"

extern "C" Q_DECL_EXPORT velmora::ClientProgram* velmora_client_program() {
    return velmora::MakeDesktopClient().release();
}
