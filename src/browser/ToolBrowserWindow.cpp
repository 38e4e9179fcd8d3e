#include "browser/ToolBrowserWindow.h"

#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "browser/BrowserRules.h"

namespace velmora {

// The page of the window: web addresses only, new windows in place, its own failure page.
class ToolPage final : public QWebEnginePage {
public:
    ToolPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
        connect(this, &QWebEnginePage::loadingChanged, this,
                [this](const QWebEngineLoadingInfo& info) { OnLoading(info); });
    }

    void ShowFailure(const QUrl& address, const QString& reason) {
        showingFailure_ = true;
        setHtml(LoadFailurePage(address, reason), QUrl(QStringLiteral("about:blank")));
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (IsWebAddress(url)) {
            showingFailure_ = false;
            return true;
        }
        // The failure page itself is shown from memory.
        if (showingFailure_ && (url.scheme() == QLatin1String("data") ||
                                url.scheme() == QLatin1String("about"))) {
            return true;
        }
        if (isMainFrame) {
            ShowFailure(url, QStringLiteral("本窗口只打开网页（http 与 https）地址"));
        }
        return false;
    }

    QWebEnginePage* createWindow(WebWindowType) override {
        return this;  // one window: what would open in a new one opens here
    }

private:
    void OnLoading(const QWebEngineLoadingInfo& info) {
        constexpr int kAborted = -3;  // a load replaced by the next one: no failure
        if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus && !info.isErrorPage() &&
            info.errorCode() != kAborted && IsWebAddress(info.url())) {
            ShowFailure(info.url(), info.errorString().isEmpty()
                                        ? QStringLiteral("页面加载失败")
                                        : info.errorString());
        }
    }

    bool showingFailure_ = false;
};

ToolBrowserWindow::ToolBrowserWindow(const QUrl& address, const QUrl& startPage) {
    setWindowTitle(QStringLiteral("便民综合类"));
    setFixedSize(755, 644);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Nothing of a tool page is kept on disk: no cache, no cookies after the window closes.
    profile_ = new QWebEngineProfile(this);
    connect(profile_, &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest* download) { download->cancel(); });
    view_ = new QWebEngineView(this);
    view_->setGeometry(-2, -1, 748, 617);
    page_ = new ToolPage(profile_, view_);
    page_->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    view_->setPage(page_);
    if (IsWebAddress(startPage)) {
        view_->load(startPage);  // replaced by the tool's page next; that load is no failure
    }
    if (IsWebAddress(address)) {
        view_->load(address);
    } else {
        page_->ShowFailure(address, QStringLiteral("不是网页地址"));
    }
}

ToolBrowserWindow::~ToolBrowserWindow() {
    // The page goes before its profile.
    delete view_;
    view_ = nullptr;
}

}  // namespace velmora
