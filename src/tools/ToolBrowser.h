#pragma once

#include <QObject>
#include <QString>

class QProcess;

namespace velmora {

// Shows tool pages in the tool browser window ("便民综合类"). At most one window is open: opening
// a page ends the window showing the previous one and opens a fresh window, which starts on
// `startPage` and is sent on to `address` at once.
class ToolBrowser {
public:
    virtual ~ToolBrowser() = default;
    // False when no window could be opened.
    virtual bool Open(const QString& address, const QString& startPage) = 0;
};

// The window as the program "velmora-browser" (the embedded web engine lives in that process, so
// that the client never loads it): one child process at a time, ended with the client.
class ProcessToolBrowser final : public QObject, public ToolBrowser {
    Q_OBJECT
public:
    explicit ProcessToolBrowser(QObject* parent = nullptr);
    ~ProcessToolBrowser() override;

    bool Open(const QString& address, const QString& startPage) override;

    // The browser program: beside the client's binary, else "velmora-browser" on the PATH.
    static QString ProgramPath();

private:
    void EndCurrent();

    QProcess* process_ = nullptr;
};

}  // namespace velmora
