// velmora-browser ADDRESS [START]: the tool browser window of the Velmora client, showing ADDRESS
// (after its start page START, which ADDRESS replaces at once).
#include <QApplication>

#include <unistd.h>

#include "browser/BrowserRules.h"
#include "browser/ToolBrowserWindow.h"

int main(int argc, char* argv[]) {
    // The engine's sandbox cannot start for root (a container, a CI machine); everywhere else it
    // stays on.
    if (::geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmora-browser"));
    const QStringList arguments = QApplication::arguments();
    const QUrl address = velmora::ToolAddressArgument(arguments.value(1));
    const QUrl startPage = velmora::ToolAddressArgument(arguments.value(2));
    velmora::ToolBrowserWindow window(address, startPage);
    window.show();
    return QApplication::exec();
}
