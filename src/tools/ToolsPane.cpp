/*
 * Shows the tool catalogue as a wrapping grid of painted tiles and opens the chosen tool's page in
 * a separate browser window. BuildControls fills the list from ToolNames in order, so row i holds
 * entry i, and a filter on the list and its viewport turns a double click or Enter into OpenTool.
 * OpenTool refuses logged-out, tool-disabled and Personal-level accounts, maps the selected name
 * to its address through ToolPageAddress and hands it, with the start page, to the ToolBrowser,
 * which SetToolBrowser may replace.
 */
#include "tools/ToolsPane.h"

#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <iterator>

#include "shell/AccountState.h"
#include "shell/Prompter.h"
#include "tools/ToolBrowser.h"
#include "tools/ToolPageTable.h"
#include "ui/Artwork.h"
#include "ui/Palette.h"
#include "ui/SkinMessageBox.h"

namespace velmora {
namespace {

constexpr int kIconSide = 44;

// A tile for a tool: a rounded square in one of a few calm colours, with the name's first
// character (or its leading Latin letters, as in "IP" or "MD5").
QIcon ToolIcon(const QString& name, int index) {
    // Six colours taken in turn by list position: the tool at index 6 gets the first colour again
    // (6 % 6 = 0).
    static const QColor palette[] = {{64, 150, 245},  {255, 128, 40}, {46, 184, 120},
                                     {150, 100, 230}, {235, 84, 100}, {0, 170, 190}};
    QString mark;
    // Takes at most three leading ASCII letters or digits: "MD5加解密" gives "MD5" and "IP地址定位" gives
    // "IP", while a name starting with a Chinese character gives nothing and falls back to its
    // first character below.
    for (const QChar c : name) {
        if (c.isLetterOrNumber() && c.unicode() < 0x80 && mark.size() < 3) {
            mark += c;
        } else {
            break;
        }
    }
    if (mark.isEmpty()) {
        mark = name.left(1);
    }
    // At the ratio of the screen the client opens on, so that the tile is as sharp as the text.
    const qreal ratio = InitialRatio();
    // Physical pixels are the logical side times the ratio (44 at 1, 66 at 1.5); the ratio mark
    // lets the painter keep working in the 44-unit logical square.
    QPixmap pixmap(QSize(kIconSide, kIconSide) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(1, 1, kIconSide - 2, kIconSide - 2), 9, 9);
    painter.fillPath(tile, palette[index % std::size(palette)]);
    QFont font(Palette::Face());
    // Smaller type for longer marks so they fit the tile: 14 px for three characters, 17 for two,
    // 21 for one.
    font.setPixelSize(mark.size() > 2 ? 14 : mark.size() == 2 ? 17 : 21);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Palette::OnAccent);
    painter.drawText(QRect(0, 0, kIconSide, kIconSide), Qt::AlignCenter, mark);
    return QIcon(pixmap);
}

// Double clicks anywhere on the list and Enter open the chosen tool.
class ToolListFilter final : public QObject {
public:
    ToolListFilter(QObject* parent, std::function<void()> open)
        : QObject(parent), open_(std::move(open)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Queued rather than called now: the event is passed on, so the view first updates its
        // selection from this click, and OpenTool then reads the item just double-clicked.
        if (event->type() == QEvent::MouseButtonDblClick) {
            QMetaObject::invokeMethod(
                this, [this] { open_(); }, Qt::QueuedConnection);
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter is consumed so the list does not also act on it; the selection already
                // exists, so the call can be immediate.
                open_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> open_;
};

}  // namespace

// The default browser has no QObject parent; the unique_ptr owns it, and destroying it ends its
// window when the pane goes.
ToolsPane::ToolsPane(ClientContext& context, QWidget* parent, const QRect& geometry)
    : Pane(context, parent, geometry), browser_(std::make_unique<ProcessToolBrowser>()) {}

void ToolsPane::BuildControls() {
    list_ = new QListWidget(this);
    list_->setGeometry(-5, 10, 909, 454);
    list_->setViewMode(QListView::IconMode);
    list_->setMovement(QListView::Static);
    list_->setResizeMode(QListView::Adjust);
    list_->setWrapping(true);
    list_->setWordWrap(true);
    list_->setTextElideMode(Qt::ElideNone);
    list_->setIconSize(QSize(kIconSide, kIconSide));
    list_->setGridSize(QSize(108, 88));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setAccessibleName(QStringLiteral("便民魔方"));
    list_->setStyleSheet(QStringLiteral(
        "QListWidget { border: none; background: #fbfcfe; padding-left: 14px; color: #505050;"
        " font-size: 12px; }"
        "QListWidget::item { border-radius: 6px; padding-top: 6px; }"
        "QListWidget::item:hover { background: rgba(0, 136, 255, 25); }"
        "QListWidget::item:selected { background: rgba(0, 136, 255, 60); color: #0060c0; }"));
    const QStringList& names = ToolNames();
    for (int i = 0; i < names.size(); ++i) {
        // Passing list_ as parent appends the item, so its row matches its index in ToolNames and
        // its tile colour.
        auto* item = new QListWidgetItem(ToolIcon(names.at(i), i), names.at(i), list_);
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        item->setToolTip(names.at(i));
    }
    // Parented to the pane so it lives as long as the pane; mouse events arrive on the viewport
    // and key events on the list itself, hence both installs.
    auto* filter = new ToolListFilter(this, [this] { OpenTool(); });
    list_->viewport()->installEventFilter(filter);
    list_->installEventFilter(filter);
}

// Defined here, where ToolBrowser is complete, because the unique_ptr member needs the full type
// to destroy it.
ToolsPane::~ToolsPane() = default;

void ToolsPane::SetToolBrowser(std::unique_ptr<ToolBrowser> browser) {
    browser_ = std::move(browser);
}

void ToolsPane::OpenTool() {
    // OpenTool may be called before the pane has built its controls, so the list is built first.
    EnsureBuilt();
    const QList<QListWidgetItem*> chosen = list_->selectedItems();
    if (chosen.isEmpty()) {
        return;
    }
    const AccountState& account = context().account;
    Prompter& prompter = context().prompter;
    if (!account.LoggedIn) {
        prompter.SkinMessage(QStringLiteral("请登录后使用"), MessageButtons::Ok, QString(),
                             MessageIcon::Warning);
        return;
    }
    // Accounts with tools disabled are refused without a message.
    if (account.ToolsDisabled) {
        return;
    }
    if (account.LevelName == Level::Personal) {
        prompter.SkinMessage(QStringLiteral("您没有使用该功能的权限"), MessageButtons::Ok,
                             QString(), MessageIcon::Success);
        return;
    }
    // The item text is the ToolNames entry itself, so the lookup below finds it again.
    const QString name = chosen.front()->text();
    const std::optional<QString> address = ToolPageAddress(context().endpoints.OutsideUrl, name);
    if (!address) {
        prompter.SkinMessage(QStringLiteral("更多功能请等待我们的添加.."), MessageButtons::Ok,
                             QString(), MessageIcon::Success);
        return;
    }
    // A browser replaced by null and a window that failed to start (program not found, or not
    // started in time) both end in the same message.
    if (!browser_ || !browser_->Open(*address, ToolStartPage(context().endpoints.OutsideUrl))) {
        prompter.SkinMessage(QStringLiteral("无法打开浏览器窗口，请检查程序是否完整安装"),
                             MessageButtons::Ok, QString(), MessageIcon::Warning);
    }
}

}  // namespace velmora
