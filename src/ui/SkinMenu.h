#pragma once

#include <QMenu>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <functional>
#include <vector>

#include "ui/SkinStyle.h"

class QPainter;

namespace velmora {

// A popup menu that paints its own background. Entries are numbered from 1 in the order they
// are added, separators included; each entry has a state, -1 unavailable or 0 available.
class SkinMenu : public QObject {
    Q_OBJECT

public:
    inline static constexpr int Disabled = -1;
    inline static constexpr int Enabled = 0;

    using Painter = std::function<void(QPainter& painter, int width, int height)>;

    explicit SkinMenu(QWidget* parent = nullptr, const MenuStyle& style = MenuStyle());
    ~SkinMenu() override;

    // Both return the new entry's number.
    int addEntry(const QString& caption, const QPixmap& icon = QPixmap(),
                 std::function<void()> handler = {});
    int addSeparator();

    int count() const { return static_cast<int>(entries_.size()); }
    bool isSeparator(int entry) const;
    QString caption(int entry) const;
    // Out-of-range numbers are ignored; any state other than 0 counts as unavailable.
    void setEntryState(int entry, int state);
    int entryState(int entry) const;

    // Replaces the background drawing (the area is the whole menu, in pixels).
    void setBackgroundPainter(Painter painter);

    // Shows the menu at a global position and waits for the choice: runs the chosen entry's
    // handler and returns its number, or 0 when the menu was dismissed.
    int exec(const QPoint& globalPosition);
    // The same at the mouse position.
    int popUp();

    // The menu widget, for looks and tests.
    QMenu* menu() const { return menu_; }
    // The number of a menu action, or 0.
    int entryOf(const QAction* action) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QAction* action = nullptr;
        std::function<void()> handler;
        int state = Enabled;
    };

    void paintMenu();
    void paintDefaultBackground(QPainter& painter, int width, int height) const;

    QPointer<QMenu> menu_;
    std::vector<Entry> entries_;
    MenuStyle style_;
    Painter background_;
};

}  // namespace velmora
