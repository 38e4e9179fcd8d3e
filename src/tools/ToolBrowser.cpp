#include "tools/ToolBrowser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>

#include <sys/prctl.h>

namespace velmora {
namespace {

const QString kProgramName = QStringLiteral("velmora-browser");
constexpr int kEndWaitMs = 1500;
constexpr int kStartWaitMs = 5000;

}  // namespace

ProcessToolBrowser::ProcessToolBrowser(QObject* parent) : QObject(parent) {}

ProcessToolBrowser::~ProcessToolBrowser() {
    EndCurrent();
}

QString ProcessToolBrowser::ProgramPath() {
    const QFileInfo beside(QDir(QCoreApplication::applicationDirPath()).filePath(kProgramName));
    if (beside.isFile() && beside.isExecutable()) {
        return beside.absoluteFilePath();
    }
    return QStandardPaths::findExecutable(kProgramName);
}

void ProcessToolBrowser::EndCurrent() {
    if (process_ == nullptr) {
        return;
    }
    if (process_->state() != QProcess::NotRunning) {
        // The window keeps nothing worth saving (its profile lives in memory only), and its web
        // engine does not end on a polite request: it is ended outright.
        process_->kill();
        process_->waitForFinished(kEndWaitMs);
    }
    delete process_;
    process_ = nullptr;
}

bool ProcessToolBrowser::Open(const QString& address, const QString& startPage) {
    EndCurrent();
    const QString program = ProgramPath();
    if (program.isEmpty()) {
        return false;
    }
    process_ = new QProcess(this);
    // Its messages go to the client's console, never into a buffer that grows.
    process_->setProcessChannelMode(QProcess::ForwardedChannels);
    // The window ends with the client, however the client ends.
    process_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process_->start(program, {address, startPage});
    if (!process_->waitForStarted(kStartWaitMs)) {
        delete process_;
        process_ = nullptr;
        return false;
    }
    return true;
}

}  // namespace velmora
