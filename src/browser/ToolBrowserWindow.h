#pragma once

#include <QUrl>
#include <QWidget>

class QWebEngineProfile;
class QWebEngineView;

namespace velmora {

class ToolPage;

// "便民综合类": one top-level window with an embedded web browser showing a tool's page. It
// follows web links only (http and https), opens what a page would open in a new window in
// place, accepts no downloads, and says plainly when a page cannot be loaded.
class ToolBrowserWindow : public QWidget {
    Q_OBJECT
public:
    // The window starts on `startPage` (when it is a web address) and goes on to `address` at
    // once, as a browser sent to a page right after it opened.
    explicit ToolBrowserWindow(const QUrl& address, const QUrl& startPage = QUrl());
    ~ToolBrowserWindow() override;

    QWebEngineView* view() const { return view_; }

private:
    QWebEngineProfile* profile_ = nullptr;
    ToolPage* page_ = nullptr;
    QWebEngineView* view_ = nullptr;
};

}  // namespace velmora
