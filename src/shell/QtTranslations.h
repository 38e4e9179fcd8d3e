#pragma once

namespace velmora {

// Qt's own texts (the print, page and file dialogs, the standard buttons, the edit menus) in
// Chinese, like the rest of the client, whatever the desktop's language: Qt's Chinese catalogue
// installed with the toolkit is loaded into the application. Returns false, changing nothing,
// where the catalogue is not installed (the dialogs then speak English).
bool LoadQtTranslations();

}  // namespace velmora
