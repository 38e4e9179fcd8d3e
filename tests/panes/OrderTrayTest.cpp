// The tray's menu of today's orders: rebuilt on every change without keeping the old entries,
// and a finished order's receipt the same as its records row's; the tray's icon, its own entries.

#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>

#include <algorithm>
#include <set>

#include "ClientFixture.h"
#include "account/LoginPane.h"
#include "app/ApplicationIcon.h"
#include "app/OrderTray.h"
#include "recharge/OrderTracker.h"
#include "records/AccountRecordsPane.h"
#include "records/Receipt.h"
#include "records/ReceiptOutput.h"
#include "shell/Session.h"

namespace velmora::testing {
namespace {

// A recharge record line as "chaxun.php" lists it: 1 the number, 2 the kind word, 3 the target,
// 7 the face value, 8 the amount paid, 9 the status, 10 and 11 the submission and feedback times.
std::string RecordLine(const QString& number, const QString& kindWord, const QString& target,
                       const QString& faceValue, const QString& paid, const QString& status,
                       const QString& submitted, const QString& feedback) {
    // The list has eleven entries, with fields four to six left empty, joined by the service's
    // "#<>#" separator. A record thus reads
    // number#<>#kind#<>#target#<>##<>##<>##<>#face#<>#paid#<>#status#<>#submitted#<>#feedback.
    return QStringList{number,    kindWord, target, {},        {},      {},
                       faceValue, paid,     status, submitted, feedback}
        .join(QStringLiteral("#<>#"))
        .toStdString();
}

// The answer to an order number: its kind word first, then its record.
std::string OrderListing(const QString& kindWord, const std::string& line) {
    // The kind word is the listing's first line and the record follows on the next CRLF-separated
    // line. "查找完成" closes the listing. AReceiptOnlyForAFinishedOrder feeds one of these with
    // another order's number to show that the number is compared.
    return kindWord.toStdString() + "\r\n" + line + "\r\n查找完成";
}

using Lines = std::vector<std::pair<QString, QString>>;

// This fixture passes no argument to ClientFixture. Every test starts from the windows and
// logged-in state that SetUp gives. Each test builds its own OrderTray on the pane's tracker, with
// no parent.
class OrderTrayTest : public ClientFixture {
protected:
    void SetUp() override {
        // The windows are built before ShowLoggedIn runs, so panes() has its panes by the time the
        // tests reach them.
        BuildWindows();
        ShowLoggedIn();
    }

    // The tray tests hand this tracker to each OrderTray they build, so orders placed through it
    // are the ones the tray lists.
    OrderTracker& tracker() { return *panes().orders; }

    // Today's order, placed and finished as the tracker would have it.
    void PlaceFinished(const QString& kind, const QString& target, const QString& faceValue,
                       const QString& number, TrackedOrder::Stage stage,
                       const QString& extra = {}) {
        PendingOrder order;
        order.kind = kind;
        order.target = target;
        order.faceValue = faceValue;
        order.extra = extra;
        order.price = 98.5_yuan;
        // The order is placed an hour before the fixture's clock, so it counts among today's
        // orders. Its number is passed along, which the tray needs to enable "查看订单" and offer a
        // receipt.
        tracker().Placed(order, clock.now.addSecs(-3600), number);
        // Placed appends to the book, so back() is the order just placed. The stage is written
        // straight into the book, because no poll runs here to finish the order.
        tracker().book().orders().back().stage = stage;
    }

    // The entries of the tray's submenu of the order whose line holds `target`.
    static QMenu* EntryOf(OrderTray& tray, const QString& target) {
        // Only the tray's top-level actions are scanned. The first order submenu whose caption
        // contains the target is taken; a caption looks like "11:00  话费充值 13800138000 100  充值成功".
        // The result is nullptr when no caption matches.
        for (QAction* entry : tray.menu()->actions()) {
            if (entry->menu() != nullptr && entry->text().contains(target)) {
                return entry->menu();
            }
        }
        return nullptr;
    }
    static QAction* ActionOf(QMenu* entry, const QString& caption) {
        for (QAction* action : entry->actions()) {
            // Captions are matched exactly, so "打印小票…" needs its trailing ellipsis. An absent
            // caption gives nullptr.
            if (action->text() == caption) {
                return action;
            }
        }
        return nullptr;
    }
    static QStringList Captions(QMenu* entry) {
        QStringList captions;
        for (QAction* action : entry->actions()) {
            captions.append(action->text());
        }
        return captions;
    }

    void AddReceipts(OrderTray& tray) {
        // The callback runs for each order's submenu and adds whatever AddOrderReceiptEntries
        // gives that order. The tests read the submenus right after this call, without calling
        // Rebuild, and find those entries there.
        tray.AddEntryActions([this](QMenu& entry, const TrackedOrder& order) {
            AddOrderReceiptEntries(context, entry, order);
        });
    }
};

// The icon is the program's mark, drawn at the tray's sizes: opaque where the mark is, and not
// one flat colour (the icon a tray showed as an empty square was neither).
TEST_F(OrderTrayTest, TheTrayShowsTheApplicationsIconNotABlankSquare) {
    // The icon is installed before any tray is made. The tray's icon is then compared with the
    // application's window icon by cache key, which is shared by copies of the same QIcon.
    InstallApplicationIcon();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("velmora"));
    OrderTray tray(context, tracker(), nullptr);
    EXPECT_EQ(tray.icon().cacheKey(), QGuiApplication::windowIcon().cacheKey());
    for (int size : {22, 32}) {
        SCOPED_TRACE(size);
        // The icon is rendered at each size and must come back at exactly that size, so the counts
        // below run over size × size pixels.
        const QImage picture = tray.icon().pixmap(size, size).toImage();
        ASSERT_EQ(picture.size(), QSize(size, size));
        int opaque = 0;
        std::set<QRgb> colours;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb pixel = picture.pixel(x, y);
                opaque += qAlpha(pixel) == 255 ? 1 : 0;
                colours.insert(pixel);
            }
        }
        // More than half the pixels must be fully opaque. At size 22 that means at least 243 of
        // 484 pixels; at size 32, at least 513 of 1024.
        EXPECT_GT(opaque, size * size / 2);
        // More than eight distinct RGBA values are required. A flat square gives one value, or two
        // with a transparent border.
        EXPECT_GT(colours.size(), 8u);
    }
}

// Around today's orders: "打开Velmora" first, "退出" last; the one brings the main window up, the
// other ends the program as closing the main window does.
TEST_F(OrderTrayTest, TheMenuOpensTheWindowAndQuitsAroundTodaysOrders) {
    OrderTray tray(context, tracker(), nullptr);
    const auto captions = [&tray] {
        QStringList texts;
        for (QAction* action : tray.menu()->actions()) {
            // Separators are shown as "-", so the whole layout, placeholder included, compares as
            // one list.
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return texts;
    };
    EXPECT_EQ(captions(), (QStringList{"打开Velmora", "-", "今天没有充值订单", "-", "退出"}));
    PlaceFinished(OrderKind::Phone, QStringLiteral("13800138000"), QStringLiteral("100"),
                  QStringLiteral("2026121311000001"), TrackedOrder::Stage::Succeeded);
    // Rebuild is called after the order is placed. The order's entry takes the placeholder's place
    // between the two separators, so the menu keeps five entries.
    tray.Rebuild();
    const QStringList withOrder = captions();
    ASSERT_EQ(withOrder.size(), 5);
    EXPECT_EQ(withOrder[0], QStringLiteral("打开Velmora"));
    EXPECT_TRUE(withOrder[2].contains(QStringLiteral("13800138000")));
    EXPECT_EQ(withOrder[4], QStringLiteral("退出"));

    window->showMinimized();
    // The first entry raises the minimized window without asking the prompter to end anything. The
    // last entry asks it exactly once.
    tray.menu()->actions().first()->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
    EXPECT_EQ(prompter.endRequests, 0);
    tray.menu()->actions().last()->trigger();
    EXPECT_EQ(prompter.endRequests, 1);
}

TEST_F(OrderTrayTest, RebuildingKeepsOneSubmenuPerOrder) {
    PlaceFinished(OrderKind::Phone, QStringLiteral("13800138000"), QStringLiteral("100"),
                  QStringLiteral("2026121311000001"), TrackedOrder::Stage::Succeeded);
    PlaceFinished(OrderKind::Phone, QStringLiteral("18912345678"), QStringLiteral("50"),
                  QStringLiteral("2026121311000002"), TrackedOrder::Stage::Succeeded);
    OrderTray tray(context, tracker(), nullptr);
    // An entry whose own action changes the tracker, as a repeat's exchange may let a poll in.
    tray.AddEntryActions([&tray](QMenu& entry, const TrackedOrder&) {
        // The entry's action rebuilds the very menu it belongs to, while that action is still
        // running.
        entry.addAction(QStringLiteral("改变"), &entry, [&tray] { tray.Rebuild(); });
    });
    // Only posted DeferredDelete events are sent, so anything scheduled with deleteLater is gone
    // before children are counted.
    auto settle = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
    settle();
    // These counts, taken once the first build has settled, are the baseline that every later
    // rebuild must return to.
    const qsizetype children = tray.menu()->children().size();
    const qsizetype actions = tray.menu()->actions().size();
    ASSERT_EQ(tray.menu()->findChildren<QMenu*>().size(), 2);

    for (int i = 0; i < 50; ++i) {
        tray.Rebuild();
    }
    // The action is fired from inside an order's submenu after fifty rebuilds. This covers a
    // rebuild started from an entry that is itself being replaced.
    ActionOf(EntryOf(tray, QStringLiteral("13800138000")), QStringLiteral("改变"))->trigger();
    settle();
    // The counts are equal after settling, so no old submenus or actions outlive the rebuilds. The
    // two order submenus are still the only QMenu children.
    EXPECT_EQ(tray.menu()->children().size(), children);
    EXPECT_EQ(tray.menu()->findChildren<QMenu*>().size(), 2);
    EXPECT_EQ(tray.menu()->actions().size(), actions);
}

// The tray's receipt of an order is its records row's: the records' kind word, not the order
// kind; the amount, status and times as the record has them, the feedback time included.
TEST_F(OrderTrayTest, ATrayReceiptSaysWhatTheRecordsRowReceiptSays) {
    const struct {
        const char* name;
        QString kind, extra, kindWord, target, faceValue, number;
        TrackedOrder::Stage stage;
        QString paid, status, feedback;
        QString feedbackLine;  // as the receipt prints it
    } cases[] = {
        {"phone credit, fed back",
         OrderKind::Phone,
         {},
         QStringLiteral("手机充值"),
         QStringLiteral("13800138000"),
         QStringLiteral("100"),
         QStringLiteral("2026121311000001"),
         TrackedOrder::Stage::Succeeded,
         QStringLiteral("98.50"),
         QStringLiteral("成功"),
         QStringLiteral("2026-12-13 11:00:09"),
         QStringLiteral("2026-12-13 11:00:09")},
        {"broadband, refunded without feedback", OrderKind::FixedLine, QStringLiteral("宽带"),
         QStringLiteral("宽带充值"), QStringLiteral("02161234567"), QStringLiteral("200"),
         QStringLiteral("2026121311000002"), TrackedOrder::Stage::Refunded,
         QStringLiteral("196.00"), QStringLiteral("充值失败"),
         QStringLiteral("0000-00-00 00:00:00"), QStringLiteral("未反馈")},
    };
    // The directory holds the saved and printed PDFs. QTemporaryDir removes it, with its contents,
    // when it goes out of scope.
    QTemporaryDir output;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one book, so the second pass holds both orders. EntryOf finds each order
        // by its own target.
        PlaceFinished(c.kind, c.target, c.faceValue, c.number, c.stage, c.extra);
        // The service's clock, not the client's: the record's own submission time.
        transport.setAnswer(
            "chaxun.php",
            OrderListing(c.kindWord,
                         RecordLine(c.number, c.kindWord, c.target, c.faceValue, c.paid, c.status,
                                    QStringLiteral("2026-12-13 11:00:02"), c.feedback)));

        AccountRecordsPane& records = *panes().accountRecords;
        // The records pane shows the order through the chaxun.php listing set just above, which
        // must list exactly one row.
        records.ShowOrder(c.number);
        ASSERT_EQ(records.listedRows().size(), 1u);
        const std::optional<Receipt> ofRow =
            ReceiptOfRow(records.listedRows().front(), account.UserName);
        ASSERT_TRUE(ofRow.has_value());

        // The tray's lookup for the same number is answered by the same listing. It must yield the
        // same title and lines as the row's receipt.
        const std::optional<Receipt> ofTray = LookUpOrderReceipt(context, c.number);
        ASSERT_TRUE(ofTray.has_value());
        const Lines lines = ReceiptLines(*ofTray);
        EXPECT_EQ(lines, ReceiptLines(*ofRow));
        EXPECT_EQ(ReceiptTitle(*ofTray), ReceiptTitle(*ofRow));
        const Lines::value_type kind(QStringLiteral("类型"), c.kindWord);
        const Lines::value_type submitted(QStringLiteral("提交时间"),
                                          QStringLiteral("2026-12-13 11:00:02"));
        const Lines::value_type feedback(QStringLiteral("反馈时间"), c.feedbackLine);
        for (const auto& line : {kind, submitted, feedback}) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end())
                << line.first.toStdString();
        }

        // The tray's entries go through that lookup, for this order's number.
        OrderTray tray(context, tracker(), nullptr);
        AddReceipts(tray);
        QMenu* entry = EntryOf(tray, c.target);
        ASSERT_NE(entry, nullptr);
        // Taking the count before each entry fires shows that each entry makes one new chaxun.php
        // exchange of its own, instead of reusing the earlier lookup.
        const std::size_t asked = transport.count("chaxun.php");
        const QString pdf = output.filePath(c.number + QStringLiteral(".pdf"));
        // The prompter answers the save dialog with this path.
        prompter.saveNames.push_back(pdf);
        ActionOf(entry, QStringLiteral("保存小票为PDF…"))->trigger();
        ASSERT_EQ(transport.count("chaxun.php"), asked + 1);
        // The lookup asks by order number: field 3 names the query kind and field 7 carries the
        // number.
        const std::vector<std::string> sent = transport.exchangesWith("chaxun.php").back().fields;
        EXPECT_EQ(sent[3], "指定订单号");
        EXPECT_EQ(sent[7], c.number.toStdString());
        ASSERT_FALSE(prompter.saveRequests.empty());
        EXPECT_EQ(prompter.saveRequests.back().proposed,
                  QStringLiteral("Velmora-小票-%1.pdf").arg(c.number));
        // A non-empty file at the chosen path is the saved receipt.
        EXPECT_TRUE(QFileInfo(pdf).size() > 0);

        // Printing goes to a PDF at this path, so the printed receipt can be checked the same way
        // as the saved one.
        prompter.printTo = output.filePath(c.number + QStringLiteral("-printed.pdf"));
        ActionOf(entry, QStringLiteral("打印小票…"))->trigger();
        EXPECT_EQ(transport.count("chaxun.php"), asked + 2);
        EXPECT_TRUE(QFileInfo(prompter.printTo).size() > 0);
    }
}

TEST_F(OrderTrayTest, AReceiptOnlyForAFinishedOrderAndOnlyOfItsOwnRecord) {
    const QString number = QStringLiteral("2026121311000001");
    PlaceFinished(OrderKind::Phone, QStringLiteral("13800138000"), QStringLiteral("100"), number,
                  TrackedOrder::Stage::Succeeded);
    PlaceFinished(OrderKind::Phone, QStringLiteral("18912345678"), QStringLiteral("50"),
                  QStringLiteral("2026121311000002"), TrackedOrder::Stage::Following);
    OrderTray tray(context, tracker(), nullptr);
    AddReceipts(tray);
    // An order still Following gets only the two usual entries. The finished order gets the
    // receipt entries too, with printing listed before saving.
    EXPECT_EQ(Captions(EntryOf(tray, QStringLiteral("18912345678"))),
              (QStringList{"查看订单", "再次充值"}));
    EXPECT_EQ(Captions(EntryOf(tray, QStringLiteral("13800138000"))),
              (QStringList{"查看订单", "再次充值", "打印小票…", "保存小票为PDF…"}));

    const QString other = QStringLiteral("2026121311000009");
    const struct {
        const char* name;
        std::string answer;
        QString told;
    } cases[] = {
        {"no record", "没有找到记录", QStringLiteral("没有找到相关记录")},
        {"another order's record",
         OrderListing(QStringLiteral("手机充值"),
                      RecordLine(other, QStringLiteral("手机充值"), QStringLiteral("13800138000"),
                                 QStringLiteral("100"), QStringLiteral("98.50"),
                                 QStringLiteral("成功"), QStringLiteral("2026-12-13 11:00:02"),
                                 QStringLiteral("2026-12-13 11:00:09"))),
         QStringLiteral("没有找到相关记录")},
        {"refused", "登录失败", QStringLiteral("登录失败")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case's answer replaces the listing that the print entry's lookup will receive.
        transport.setAnswer("chaxun.php", c.answer);
        prompter.printTitles.clear();
        ActionOf(EntryOf(tray, QStringLiteral("13800138000")), QStringLiteral("打印小票…"))
            ->trigger();
        // The message shown matches each failure. The refusal's own text, "登录失败", is passed on
        // unchanged.
        EXPECT_EQ(prompter.lastText(), c.told);
        // printTitles stays empty, so no print job starts without the order's own record.
        EXPECT_TRUE(prompter.printTitles.isEmpty());
    }
}

}  // namespace
}  // namespace velmora::testing
