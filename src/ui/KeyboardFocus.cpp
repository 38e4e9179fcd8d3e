#include "ui/KeyboardFocus.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegion>
#include <QShortcut>
#include <QTextEdit>

#include <algorithm>
#include <map>

#include "ui/InputHold.h"
#include "ui/SkinHost.h"

namespace velmora {
namespace {

const char* const kTabCycleProperty = "velmoraTabCycle";

// A widget that hides what lies under it: a pane or sub-pane with its own skin host, or one that
// fills its background.
bool Covers(const QWidget* widget) {
    return SkinHost::of(const_cast<QWidget*>(widget)) != nullptr || widget->autoFillBackground() ||
           widget->testAttribute(Qt::WA_OpaquePaintEvent);
}

// Whether nothing of the widget can be seen: clipped away by its parents, or covered by panes
// stacked over it or over one of its parents.
bool IsCovered(const QWidget* widget) {
    const QWidget* window = widget->window();
    QRegion seen(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
    for (const QWidget* child = widget; child != window && !child->isWindow();
         child = child->parentWidget()) {
        const QWidget* parent = child->parentWidget();
        if (parent == nullptr) {
            break;
        }
        const QPoint origin = parent == window ? QPoint(0, 0) : parent->mapTo(window, QPoint(0, 0));
        seen &= QRegion(QRect(origin, parent->size()));
        const QObjectList& siblings = parent->children();
        // Children later in the list are stacked over the earlier ones.
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(child)) + 1; i < siblings.size();
             ++i) {
            auto* sibling = qobject_cast<QWidget*>(siblings.at(i));
            if (sibling != nullptr && !sibling->isWindow() && sibling->isVisible() &&
                Covers(sibling)) {
                seen -= QRegion(QRect(origin + sibling->pos(), sibling->size()));
            }
        }
        if (seen.isEmpty()) {
            return true;
        }
    }
    return seen.isEmpty();
}

// Of a group of option buttons only the chosen one is a stop (each one while none is chosen).
bool IsUnchosenOption(const QWidget* widget) {
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    if (button == nullptr || !button->isCheckable() || button->isChecked()) {
        return false;
    }
    const QButtonGroup* group = button->group();
    if (group == nullptr || !group->exclusive()) {
        return false;
    }
    const QAbstractButton* chosen = group->checkedButton();
    return chosen != nullptr && chosen->isVisible() && chosen->isEnabled();
}

bool TakesTyping(const QWidget* widget) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        return !edit->isReadOnly();
    }
    return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
           qobject_cast<const QComboBox*>(widget) != nullptr ||
           qobject_cast<const QAbstractItemView*>(widget) != nullptr;
}

// An editable text area keeps Tab as a character.
bool KeepsTab(const QWidget* widget) {
    if (const auto* text = qobject_cast<const QTextEdit*>(widget)) {
        return !text->tabChangesFocus() && !text->isReadOnly();
    }
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(widget)) {
        return !text->tabChangesFocus() && !text->isReadOnly();
    }
    return false;
}

// The extent of each piece, [from, to), along one axis.
struct Span {
    int from;
    int to;
};

// Splits the pieces into bands separated by gaps along one axis; fewer than two bands when no
// gap divides them.
template <typename Extent>
std::vector<std::vector<QWidget*>> Bands(std::vector<QWidget*> pieces, Extent extent) {
    std::stable_sort(pieces.begin(), pieces.end(),
                     [&](QWidget* a, QWidget* b) { return extent(a).from < extent(b).from; });
    std::vector<std::vector<QWidget*>> bands;
    int end = 0;
    for (QWidget* piece : pieces) {
        const Span span = extent(piece);
        if (bands.empty() || span.from >= end) {
            bands.emplace_back();
            end = span.to;
        }
        bands.back().push_back(piece);
        end = std::max(end, span.to);
    }
    return bands;
}

// Reading order of siblings: rows top to bottom, divided where no piece spans the gap; inside a
// row, columns left to right, divided likewise; a side bar beside a page is one column.
void VisualOrder(std::vector<QWidget*> pieces, std::vector<QWidget*>& out) {
    if (pieces.size() < 2) {
        out.insert(out.end(), pieces.begin(), pieces.end());
        return;
    }
    const auto vertical = [](QWidget* w) { return Span{w->y(), w->y() + w->height()}; };
    const auto horizontal = [](QWidget* w) { return Span{w->x(), w->x() + w->width()}; };
    std::vector<std::vector<QWidget*>> bands = Bands(pieces, vertical);
    if (bands.size() < 2) {
        bands = Bands(pieces, horizontal);
    }
    if (bands.size() < 2) {
        // Overlapping pieces (panes stacked on each other): top left first.
        std::stable_sort(pieces.begin(), pieces.end(), [](QWidget* a, QWidget* b) {
            return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
        });
        out.insert(out.end(), pieces.begin(), pieces.end());
        return;
    }
    for (auto& band : bands) {
        VisualOrder(std::move(band), out);
    }
}

// Appends `root`'s stops in visual order (and `keep`, where the focus is now). Only the children
// that hold a stop take part in the order, so a decoration that spans a pane (a rule, a frame)
// does not join its columns.
void CollectStops(const QWidget* root, std::vector<QWidget*>& out, const QWidget* keep) {
    std::vector<QWidget*> pieces;
    std::map<QWidget*, std::vector<QWidget*>> inner;
    for (QObject* object : root->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child == nullptr || child->isWindow() || !child->isVisible()) {
            continue;
        }
        std::vector<QWidget*> stops;
        if (IsTabStop(child) || child == keep) {
            stops.push_back(child);
        }
        CollectStops(child, stops, keep);
        if (!stops.empty()) {
            pieces.push_back(child);
            inner[child] = std::move(stops);
        }
    }
    std::vector<QWidget*> ordered;
    VisualOrder(std::move(pieces), ordered);
    for (QWidget* child : ordered) {
        const std::vector<QWidget*>& stops = inner[child];
        out.insert(out.end(), stops.begin(), stops.end());
    }
}

std::vector<QWidget*> OrderWith(const QWidget* root, const QWidget* keep) {
    std::vector<QWidget*> stops;
    if (root != nullptr) {
        CollectStops(root, stops, keep);
    }
    return stops;
}

class TabCycle final : public QObject {
public:
    explicit TabCycle(QObject* parent) : QObject(parent) {}
    std::vector<QPointer<QWidget>> members;
};

bool MoveInCycle(QWidget* from, bool forward) {
    auto* members = dynamic_cast<TabCycle*>(from->property(kTabCycleProperty).value<QObject*>());
    if (members == nullptr) {
        return false;
    }
    const auto& list = members->members;
    const auto at = std::find(list.begin(), list.end(), from);
    if (at == list.end()) {
        return false;
    }
    const auto size = static_cast<qsizetype>(list.size());
    const qsizetype start = at - list.begin();
    for (qsizetype step = 1; step < size; ++step) {
        const qsizetype i = ((start + (forward ? step : -step)) % size + size) % size;
        if (QWidget* next = list[static_cast<std::size_t>(i)];
            next != nullptr && next->isVisible() && next->isEnabled()) {
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

class TabFilter final : public QObject {
public:
    explicit TabFilter(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !receiver->isWidgetType()) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        bool forward = true;
        if (key->key() == Qt::Key_Tab && modifiers == Qt::NoModifier) {
            forward = true;
        } else if ((key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Tab) &&
                   (modifiers == Qt::ShiftModifier || modifiers == Qt::NoModifier)) {
            forward = false;
        } else {
            return false;
        }
        if (InputHold::IsHeld()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(receiver);
        if (widget->window()->windowType() == Qt::Popup || KeepsTab(widget)) {
            return false;
        }
        if (MoveInCycle(widget, forward)) {
            return true;
        }
        return MoveFocusByTab(widget, forward);
    }
};

}  // namespace

void InstallKeyboardFocus() {
    static QPointer<TabFilter> filter;
    if (!filter.isNull() || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    filter = new TabFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
    // Keystrokes typed while an answer is awaited are kept and delivered later in order: the hold
    // must see them before this filter acts on them.
    InputHold::SeeInputFirst();
}

bool IsTabStop(const QWidget* widget) {
    if (widget == nullptr || widget->isWindow() || !widget->isVisible() || !widget->isEnabled() ||
        (widget->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || widget->focusProxy() != nullptr ||
        widget->width() <= 0 || widget->height() <= 0) {
        return false;
    }
    // A bare widget draws nothing and acts on no key: a focus holder, never a stop.
    if (widget->metaObject() == &QWidget::staticMetaObject) {
        return false;
    }
    return !IsUnchosenOption(widget) && !IsCovered(widget);
}

std::vector<QWidget*> TabOrder(const QWidget* root) {
    return OrderWith(root, nullptr);
}

bool MoveFocusByTab(QWidget* from, bool forward) {
    if (from == nullptr) {
        return false;
    }
    QWidget* window = from->window();
    // Where the focus is now: the widget itself, or the stop that contains it.
    QWidget* anchor = from;
    const std::vector<QWidget*> order = OrderWith(window, from);
    std::vector<QWidget*> stops;
    qsizetype at = -1;
    for (QWidget* widget : order) {
        if (widget == anchor) {
            at = static_cast<qsizetype>(stops.size());
            if (!IsTabStop(widget)) {
                // Not a stop itself (a focus holder): the next stop follows its place.
                continue;
            }
        }
        stops.push_back(widget);
    }
    if (stops.empty()) {
        return false;
    }
    const auto size = static_cast<qsizetype>(stops.size());
    qsizetype next = 0;
    if (at < 0) {
        next = forward ? 0 : size - 1;
    } else if (at < size && stops[static_cast<std::size_t>(at)] == from) {
        next = ((at + (forward ? 1 : -1)) % size + size) % size;
    } else {
        // The focus was on a widget between stops: `at` is the stop after it.
        next = forward ? at % size : ((at - 1) % size + size) % size;
    }
    stops[static_cast<std::size_t>(next)]->setFocus(forward ? Qt::TabFocusReason
                                                            : Qt::BacktabFocusReason);
    return true;
}

QWidget* FirstInput(const QWidget* root) {
    const std::vector<QWidget*> stops = TabOrder(root);
    for (QWidget* stop : stops) {
        if (TakesTyping(stop)) {
            return stop;
        }
    }
    return stops.empty() ? nullptr : stops.front();
}

void FocusFirstInput(const QWidget* root) {
    if (QWidget* input = FirstInput(root)) {
        input->setFocus(Qt::TabFocusReason);
    }
}

void FocusFirstControl(const QWidget* root) {
    const std::vector<QWidget*> stops = TabOrder(root);
    if (!stops.empty()) {
        stops.front()->setFocus(Qt::TabFocusReason);
    }
}

void ReleaseCaret(QWidget* holder) {
    if (holder == nullptr) {
        return;
    }
    const QWidget* focus = holder->window()->focusWidget();
    if (focus != nullptr && focus != holder && !TakesTyping(focus) && IsTabStop(focus)) {
        return;
    }
    holder->setFocus(Qt::OtherFocusReason);
}

void SetTabCycle(std::initializer_list<QWidget*> widgets) {
    if (widgets.size() == 0) {
        return;
    }
    auto* cycle = new TabCycle(*widgets.begin());
    for (QWidget* widget : widgets) {
        cycle->members.emplace_back(widget);
        widget->setProperty(kTabCycleProperty, QVariant::fromValue<QObject*>(cycle));
    }
}

void InstallSideTabKeys(QWidget* pane, int count, std::function<int()> current,
                        std::function<void(int)> select) {
    const auto step = [pane, count, current, select](int by) {
        const int next = ((current() - 1 + by) % count + count) % count + 1;
        select(next);
        FocusFirstInput(pane);
    };
    for (const auto& [keys, by] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                   std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}}) {
        auto* shortcut = new QShortcut(keys, pane);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, pane, [step, by] { step(by); });
    }
}

void DrawFocusRing(QPainter& painter, const QRectF& rect, const QColor& colour, qreal radius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, FocusRingWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qreal inset = FocusRingWidth / 2.0;
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}

}  // namespace velmora
