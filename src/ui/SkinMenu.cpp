/*
 * Wraps a QMenu whose painting is taken over by an event filter. Entries sit in a vector parallel
 * to the menu's actions and are numbered from 1 by position. exec maps the chosen action back to
 * its entry before running its handler. paintMenu draws the custom or default background, then
 * each laid-out action's separator, highlight, icon and caption at the menu's own action geometry.
 */
#include "ui/SkinMenu.h"

#include <QCursor>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/Palette.h"
#include "ui/SkinFont.h"

namespace velmora {

namespace {
constexpr int Inset = 8;        // the items stay inside the painted plate
constexpr int StripWidth = 24;  // icon strip at the left
constexpr int IconSize = 16;
}  // namespace

SkinMenu::SkinMenu(QWidget* parent, const MenuStyle& style)
    : QObject(parent), menu_(new QMenu(parent)), style_(style) {
    menu_->setFont(SkinFont(style_.fontFamily, style_.pixelSize));
    menu_->setContentsMargins(Inset, Inset, Inset, Inset);
    menu_->setMinimumWidth(150);
    menu_->installEventFilter(this);
}

SkinMenu::~SkinMenu() {
    delete menu_.data();
}

int SkinMenu::addEntry(const QString& caption, const QPixmap& icon, std::function<void()> handler) {
    QAction* action = menu_->addAction(caption);
    if (!icon.isNull()) {
        action->setIcon(QIcon(icon));
    }
    entries_.push_back({action, std::move(handler), Enabled});
    // The action carries its 1-based number, which equals count() right after the push.
    action->setData(count());
    return count();
}

int SkinMenu::addSeparator() {
    QAction* action = menu_->addSeparator();
    entries_.push_back({action, {}, Enabled});
    action->setData(count());
    return count();
}

bool SkinMenu::isSeparator(int entry) const {
    return entry >= 1 && entry <= count() && entries_[entry - 1].action->isSeparator();
}

QString SkinMenu::caption(int entry) const {
    return entry >= 1 && entry <= count() ? entries_[entry - 1].action->text() : QString();
}

void SkinMenu::setEntryState(int entry, int state) {
    if (entry < 1 || entry > count()) {
        return;
    }
    Entry& e = entries_[entry - 1];
    e.state = state;
    // Only state 0 enables the action. Any other value, such as -1 or 5, disables it and makes
    // exec ignore a choice of it.
    e.action->setEnabled(state == Enabled);
}

int SkinMenu::entryState(int entry) const {
    return entry >= 1 && entry <= count() ? entries_[entry - 1].state : Disabled;
}

void SkinMenu::setBackgroundPainter(Painter painter) {
    background_ = std::move(painter);
    if (menu_) {
        menu_->update();
    }
}

int SkinMenu::entryOf(const QAction* action) const {
    for (int i = 0; i < count(); ++i) {
        if (entries_[i].action == action) {
            return i + 1;
        }
    }
    return 0;
}

int SkinMenu::exec(const QPoint& globalPosition) {
    // Guards against this object being deleted during the nested loop of QMenu::exec, after which
    // its entries could not be read.
    QPointer<SkinMenu> self(this);
    QAction* chosen = menu_->exec(globalPosition);
    if (!self) {
        return 0;
    }
    const int entry = entryOf(chosen);
    // A dismissed menu yields a null action, which maps to 0. An entry whose state is not 0 also
    // returns 0 without running its handler.
    if (entry == 0 || entries_[entry - 1].state != Enabled) {
        return 0;
    }
    // The handler is copied before it runs, so adding entries inside it, which can move the
    // vector, does not destroy the running function.
    if (auto handler = entries_[entry - 1].handler) {
        handler();
    }
    return entry;
}

int SkinMenu::popUp() {
    return exec(QCursor::pos());
}

bool SkinMenu::eventFilter(QObject* watched, QEvent* event) {
    // The event's type first: the menu's last events come while it is being destroyed, when it
    // is no longer a QMenu that the guarded pointer could give.
    if (event->type() == QEvent::Paint && watched == menu_) {
        paintMenu();
        return true;  // the menu is wholly ours to draw
    }
    return QObject::eventFilter(watched, event);
}

void SkinMenu::paintDefaultBackground(QPainter& p, int width, int height) const {
    p.fillRect(0, 0, width, height, Palette::Surface);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel offset puts the 1-pixel antialiased border on pixel centres, leaving a
    // 4-pixel margin of surface colour around the plate.
    const QRectF plate(4.5, 4.5, width - 9.0, height - 9.0);
    p.setPen(QPen(style_.plateBorder, 1.0));
    p.setBrush(style_.plate);
    p.drawRoundedRect(plate, 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(style_.iconStrip);
    // The icon strip spans x 8 to 32 and the height inside the inset.
    p.drawRoundedRect(QRectF(Inset, Inset, StripWidth, height - 2.0 * Inset), 3, 3);
}

void SkinMenu::paintMenu() {
    QPainter p(menu_);
    const int width = menu_->width();
    const int height = menu_->height();
    // Save and restore keep any pen, brush or clip set by a custom background painter from
    // reaching the entries.
    p.save();
    if (background_) {
        background_(p, width, height);
    } else {
        paintDefaultBackground(p, width, height);
    }
    p.restore();

    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(menu_->font());
    const QAction* active = menu_->activeAction();
    for (const Entry& entry : entries_) {
        const QRect r = menu_->actionGeometry(entry.action);
        // Actions with no rectangle on the menu are skipped.
        if (r.isEmpty()) {
            continue;
        }
        if (entry.action->isSeparator()) {
            const int y = r.center().y();
            p.setPen(style_.separator);
            p.drawLine(r.left() + StripWidth + 6, y, r.right() - 4, y);
            continue;
        }
        const bool enabled = entry.action->isEnabled();
        if (entry.action == active && enabled) {
            p.setPen(Qt::NoPen);
            p.setBrush(style_.activeEntry);
            p.drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 3, 3);
        }
        const QIcon icon = entry.action->icon();
        if (!icon.isNull()) {
            // Centres the 16-pixel icon in the 24-pixel strip: 4 pixels in from the action's left,
            // and vertically centred in its row.
            const QRect iconRect(r.left() + (StripWidth - IconSize) / 2,
                                 r.top() + (r.height() - IconSize) / 2, IconSize, IconSize);
            icon.paint(&p, iconRect, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
        }
        p.setPen(enabled ? style_.text : style_.disabledText);
        // The text starts 34 pixels in, clear of the strip plus a 10-pixel gap, and stops 8 pixels
        // short of the right edge.
        const QRect textRect = r.adjusted(StripWidth + 10, 0, -8, 0);
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                   entry.action->text());
    }
}

}  // namespace velmora
