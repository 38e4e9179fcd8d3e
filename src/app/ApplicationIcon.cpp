#include "app/ApplicationIcon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace velmora {

const QIcon& ApplicationIcon() {
    // Kept to the end (never destroyed after the application object, as a static would be).
    static const QIcon* const icon = [] {
        auto* drawn = new QIcon;
        QSvgRenderer mark(QStringLiteral(":/app/velmora.svg"));
        // Each size drawn as such, never scaled from another: a tray's 22 pixels stay sharp. No
        // larger: on X11 every window carries every size in its icon property, and desktops take
        // big icons from the installed theme (packaging/, up to 256 pixels and the SVG).
        for (int size : {16, 22, 24, 32, 48, 64}) {
            QPixmap pixmap(size, size);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            mark.render(&painter, QRectF(0, 0, size, size));
            painter.end();
            drawn->addPixmap(pixmap);
        }
        return drawn;
    }();
    return *icon;
}

void InstallApplicationIcon() {
    QGuiApplication::setWindowIcon(ApplicationIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("velmora"));
}

}  // namespace velmora
