#pragma once

#include <QObject>
#include <QTimer>

class QDBusServiceWatcher;

namespace velmora {

// Tells when the desktop has a tray to show an icon in: a StatusNotifierItem host (the
// org.kde.StatusNotifierWatcher service on the session bus with a host registered: KDE, GNOME
// with the AppIndicator extension, Waybar …) or, on X11, a system tray manager (the owner of
// the _NET_SYSTEM_TRAY_S<screen> selection). Either may come after the program started (a panel
// that starts later), which the watch sees: D-Bus tells when the watcher service appears and when
// a host registers with it; the X selection is looked at every `xPollMs` until a tray is seen.
//
// It never asks Qt (`QSystemTrayIcon::isSystemTrayAvailable`, or a QSystemTrayIcon made early):
// Qt 6.4 looks for a StatusNotifierItem host once per process, the first time a tray icon is
// made or asked about, and keeps that answer; asked before the host is there, the program would
// never use it. So the icon is made only once a tray is seen, and from then on Qt follows the
// tray itself (it registers its icon again with a watcher that restarts, and docks it again in
// an X tray that restarts).
class TrayHostWatch : public QObject {
    Q_OBJECT
public:
    explicit TrayHostWatch(QObject* parent, int xPollMs = 2000);

    // Looks now (the D-Bus answer comes later) and watches from then on.
    void Start();
    bool seen() const { return seen_; }

signals:
    // The first time a tray is there; the watch stops then.
    void traySeen();

private slots:
    void AskStatusNotifierHost();

private:
    void Seen();
    bool XTrayOwned();

    QTimer xPoll_;
    QDBusServiceWatcher* watcher_ = nullptr;
    unsigned xSelection_ = 0;  // the X atom of the tray selection, once known
    bool seen_ = false;
};

}  // namespace velmora
