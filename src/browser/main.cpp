// velmora-browser ADDRESS [START]: the tool browser window of the Velmora client, showing ADDRESS
// (after its start page START, which ADDRESS replaces at once).
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <unistd.h>

#include <cstdio>
#include <utility>

#include "browser/BrowserRules.h"
#include "browser/ToolBrowserWindow.h"

int main(int argc, char* argv[]) {
    // The engine's sandbox stays on. Chromium refuses to start it for root (a container, a CI
    // machine), and the browser would not start at all: there, and only there, it runs without
    // it and says so once. Running the client as a normal user keeps it on.
    if (::geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        std::fputs(
            "velmora-browser: running as root, so the web engine's sandbox is off (it cannot "
            "start for root); run the client as a normal user to keep pages sandboxed\n",
            stderr);
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmora-browser"));
    // Qt's own texts (the page's context menu, the standard dialogs) in Chinese, as in the client.
    const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QTranslator qtTexts;
    QTranslator engineTexts;
    for (auto [translator, catalogue] :
         {std::pair{&qtTexts, "qtbase"}, {&engineTexts, "qtwebengine"}}) {
        if (translator->load(chinese, QLatin1String(catalogue), QStringLiteral("_"),
                             translations)) {
            QApplication::installTranslator(translator);
        }
    }
    // Its own desktop entry (hidden from menus, with the client's icon): the window's app id on
    // Wayland.
    QGuiApplication::setDesktopFileName(QStringLiteral("velmora-browser"));
    const QStringList arguments = QApplication::arguments();
    const QUrl address = velmora::ToolAddressArgument(arguments.value(1));
    const QUrl startPage = velmora::ToolAddressArgument(arguments.value(2));
    velmora::ToolBrowserWindow window(address, startPage);
    window.show();
    return QApplication::exec();
}
