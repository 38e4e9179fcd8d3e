// The program's starter. It links only the toolkit, so it starts about as fast as the smallest
// window program: it shows the splash, loads the client module while the splash is on the screen
// (the network, charts, printing and spreadsheet libraries come with it) and hands over to the
// client when the splash's timer fires. A start on the data of a client already running ends once
// the module has handed over to that client.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "app/ClientProgram.h"
#include "app/StartupTrace.h"
#include "shell/QtTranslations.h"
#include "shell/StartupWindow.h"

namespace {

using velmora::ClientProgram;

constexpr char kGnutlsSelfSetUp[] = "GNUTLS_NO_IMPLICIT_INIT";

// The module's file, found from where the program itself lies (never from the working folder or
// the environment): beside it in the build tree, in the library folder once installed.
QString ModulePath() {
    const QDir programs(QCoreApplication::applicationDirPath());
    const QString beside = programs.filePath(QStringLiteral(VELMORA_MODULE_NAME));
    if (QFileInfo::exists(beside)) {
        return beside;
    }
    return QDir::cleanPath(
        programs.filePath(QStringLiteral(VELMORA_MODULE_FROM_PROGRAM "/" VELMORA_MODULE_NAME)));
}

// Loads the module and makes the client; on failure tells the user why and returns null.
std::unique_ptr<ClientProgram> LoadClient() {
    const QByteArray path = QFile::encodeName(ModulePath());
    QString failure;
    // GnuTLS comes with the network and directory libraries (never used by the client's exchanges,
    // which go through OpenSSL) and sets itself up when loaded, about half a megabyte, unless told
    // not to; every library that uses it sets it up itself first.
    const bool gnutlsTold = qEnvironmentVariableIsSet(kGnutlsSelfSetUp);
    if (!gnutlsTold) {
        qputenv(kGnutlsSelfSetUp, "1");
    }
    // Kept loaded until the program ends.
    void* module = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!gnutlsTold) {
        qunsetenv(kGnutlsSelfSetUp);
    }
    if (module != nullptr) {
        auto make = reinterpret_cast<velmora::ClientProgramFactory>(
            dlsym(module, velmora::ClientProgramEntry));
        if (make != nullptr) {
            return std::unique_ptr<ClientProgram>(make());
        }
        failure = QStringLiteral("%1 has no %2")
                      .arg(QFile::decodeName(path), QLatin1String(velmora::ClientProgramEntry));
    } else {
        failure = QString::fromLocal8Bit(dlerror());
    }
    const QString text = QStringLiteral("程序文件不全，无法启动，请重新安装。\n\n%1").arg(failure);
    std::fprintf(stderr, "velmora: %s\n", text.toLocal8Bit().constData());
    QMessageBox::critical(nullptr, QStringLiteral("Velmora"), text);
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    velmora::LoadQtTranslations();
    // The desktop entry velmora.desktop: on Wayland the windows' app id, by which the desktop
    // finds the program's name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("velmora"));
    // The program ends when the main window closes, whatever other windows are open.
    QApplication::setQuitOnLastWindowClosed(false);

    std::unique_ptr<ClientProgram> client;
    velmora::StartupWindow* splash = nullptr;
    // Loaded once: after the splash's first paint, or at its tick if it was never painted. Marked
    // before loading, since the failure's message box lets the tick in while it is open.
    bool tried = false;
    auto load = [&] {
        if (tried) {
            return;
        }
        tried = true;
        client = LoadClient();
        if (!client) {
            QCoreApplication::exit(1);
            return;
        }
        // The user's client runs already (and was asked to come forward), or cannot be told to.
        if (const std::optional<velmora::EarlyEnd> end = client->earlyEnd()) {
            client.reset();
            splash->timer().stop();
            splash->hide();
            if (!end->message.isEmpty()) {
                std::fprintf(stderr, "velmora: %s\n", end->message.toLocal8Bit().constData());
                QMessageBox::warning(nullptr, QStringLiteral("Velmora"), end->message);
            }
            QCoreApplication::exit(end->status);
        }
    };
    splash = new velmora::StartupWindow([&] {
        velmora::TraceStartup("tick");
        load();
        if (client) {
            client->ShowMainWindow();
            QTimer::singleShot(0, [] { velmora::TraceStartup("main-window"); });
        }
        splash->deleteLater();
    });
    splash->setOnFirstPaint([&load] {
        velmora::TraceStartup("splash-shown");
        load();
    });
    splash->show();

    // Whatever ends the program, the client (and its windows) goes before the application.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&client] { client.reset(); });
    const int status = QApplication::exec();
    client.reset();
    return status;
}
