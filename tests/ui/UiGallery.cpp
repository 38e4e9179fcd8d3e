// Builds a page of every skin control and each kind of message box and writes them as PNG files
// into a folder, for a person to look at: ui_gallery <folder>.
// With --live <seconds> it instead keeps the page and a message box open on the display for that
// long, for a screen reader (or the accessibility check) to read.
#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

#include "UiTestSupport.h"
#include "ui/ButtonArt.h"
#include "ui/EditContextMenu.h"
#include "ui/HintEdit.h"
#include "ui/SkinCheckBox.h"
#include "ui/SkinComboBox.h"
#include "ui/SkinHost.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinLinkLabel.h"
#include "ui/SkinMenu.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinNavButton.h"
#include "ui/SkinPanel.h"
#include "ui/SkinPictureButton.h"
#include "ui/SkinRadioButton.h"

using namespace velmora;

namespace {

// A plain round icon standing in for the client's artwork.
QPixmap DotIcon(int size, const QColor& colour) {
    // Cleared to transparent so only the drawn shape shows: a rounded square inset 2 pixels with
    // corner radius size/4 and a centred circle 40% of the size. Size 40 gives a 36-pixel square
    // with radius 10 and a circle from 12 to 28.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 2));
    // The fill uses the same hue as the outline at alpha 60.
    p.setBrush(QColor(colour.red(), colour.green(), colour.blue(), 60));
    p.drawRoundedRect(QRectF(2, 2, size - 4, size - 4), size / 4.0, size / 4.0);
    p.drawEllipse(QRectF(size * 0.3, size * 0.3, size * 0.4, size * 0.4));
    return pixmap;
}

// The light fill covers the whole image, then a vertical gradient is painted over only the top 130
// rows, whatever the height; the top nav buttons at rows 32–122 sit on it.
QImage TopBand(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(247, 249, 252));
    QPainter p(&image);
    QLinearGradient band(0, 0, 0, 130);
    band.setColorAt(0, QColor(10, 58, 130));
    band.setColorAt(1, QColor(0, 96, 196));
    p.fillRect(0, 0, width, 130, band);
    return image;
}

void Save(QWidget& widget, const QDir& folder, const QString& name) {
    // grab renders the widget into a pixmap, and the file suffix picks the image format, which is
    // why every name ends in .png.
    widget.grab().save(folder.filePath(name));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    velmora::testing::MapClientFonts();
    const QStringList args = QCoreApplication::arguments();
    // Live mode needs both --live and a seconds value; a single argument is taken as the output
    // folder, and with none the pictures go to /tmp.
    const bool live = args.size() > 2 && args[1] == QStringLiteral("--live");
    const QDir folder(args.size() > 1 && !live ? args[1] : QStringLiteral("/tmp"));

    // Page 1: the controls.
    QWidget page;
    page.resize(902, 642);
    // The host is attached first with the banded background; all controls below are created on the
    // page afterwards.
    new SkinHost(&page, TopBand(902, 642));
    const QStringList captions{"用户中心", "综合缴费", "便民查询", "便民魔方",
                               "资金统计", "资金管理", "账户记录"};
    // Seven nav buttons 90 wide at a 95-pixel step, from x 20 to 590 and ending at 680; only the
    // first is selected.
    for (int n = 0; n < 7; ++n) {
        auto* nav = new SkinNavButton(&page, QRect(20 + 95 * n, 32, 90, 90), captions[n]);
        nav->setIcon(DotIcon(40, Qt::white));
        nav->setIconLayout(IconLayout::Stacked);
        nav->setTextColour(Qt::white);
        nav->setSelected(n == 0);
    }
    auto* side =
        new SkinPanel(&page, QRect(8, 140, 180, 477), QColor(249, 249, 249), QColor(236, 236, 236));
    // Loaded once and shared by every Sidebar style below.
    const ButtonStateImages images = SkinPictureButton::LoadButtonStateImages();
    const QStringList big{"签 到", "刷 新", "任 务"};
    // Three sidebar buttons 50 high at a 53-pixel step, covering panel rows 5 to 161.
    for (int i = 0; i < 3; ++i) {
        auto* b = new SkinPictureButton(side, QRect(3, 5 + 53 * i, 175, 50), big[i],
                                        PictureButtonStyle::Sidebar(images));
        b->setIcon(DotIcon(24, QColor(0, 136, 255)));
        if (i == 1) {
            // The enter event is sent directly so the middle button is captured in its hover look
            // without a real pointer; the link label below gets the same treatment.
            QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
            QApplication::sendEvent(b, &enter);
        }
    }
    const QStringList sideCaptions{"手机充值", "流量直充", "腾讯系列直充", "加油卡充值"};
    // Four side nav buttons from panel row 170 down to 370, followed by the image at row 380.
    for (int i = 0; i < 4; ++i) {
        auto* nav = new SkinNavButton(side, QRect(0, 170 + 50 * i, 178, 50), sideCaptions[i],
                                      NavButtonStyle::SideBar());
        nav->setIcon(DotIcon(28, QColor(0, 136, 255)));
        nav->setSelected(i == 0);
    }
    new SkinImage(side, QRect(43, 380, 80, 80), DotIcon(80, QColor(0, 136, 255)),
                  QColor(249, 249, 249));

    new SkinLabel(&page, QRect(216, 150, 304, 32), "Velmora系统 -- 登录",
                  QColor(128, 128, 128, 200), "微软雅黑", 18);
    auto* name = new HintEdit(&page, QRect(216, 196, 303, 32), "用户名");
    name->setFrameColours(QColor(192, 192, 192), QColor(255, 168, 255));
    auto* typed = new HintEdit(&page, QRect(216, 240, 303, 32), "登录密码", true);
    // Given a value so the capture shows a filled edit next to the empty one above it.
    typed->setValue("secret");
    auto* login = new SkinPictureButton(&page, QRect(216, 284, 303, 32), "登录系统",
                                        PictureButtonStyle::Primary());
    (void)login;
    new SkinLabel(&page, QRect(216, 326, 80, 18), "还没有账户?", QColor(96, 96, 96));
    new SkinLinkLabel(&page, QRect(290, 326, 60, 18), "立即注册", QColor(0, 136, 255));
    auto* hover = new SkinLinkLabel(&page, QRect(460, 326, 60, 18), "找回密码", QColor(0, 136, 255),
                                    QColor(255, 128, 0));
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(hover, &enter);

    new SkinPanel(&page, QRect(560, 150, 330, 40), QColor(245, 246, 252), QColor(227, 229, 242),
                  150);
    new SkinLabel(&page, QRect(570, 161, 200, 18), "今日未签到，可领取", QColor(96, 96, 96));
    new SkinLabel(&page, QRect(700, 161, 106, 18), "0 信用点/元", QColor(255, 128, 0));
    auto* voucher = new SkinCheckBox(&page, QRect(560, 200, 120, 32), "现金抵用卷",
                                     QColor(96, 96, 96), "微软雅黑", 12);
    voucher->setChecked(true);
    new SkinCheckBox(&page, QRect(700, 200, 170, 32), "我同意并已阅读了解:", QColor(255, 128, 0));
    auto* r1 = new SkinRadioButton(&page, QRect(560, 240, 100, 25), "企业标准版");
    new SkinRadioButton(&page, QRect(660, 240, 100, 25), "企业定制版");
    new SkinRadioButton(&page, QRect(760, 240, 100, 25), "企业旗舰版");
    r1->setChecked(true);
    r1->setBold(true);
    r1->setTextColour(QColor(0, 136, 255));
    new SkinComboBox(&page, QRect(560, 280, 115, 30), {"缴费充值记录", "签到收入记录"});
    auto* disabled = new SkinComboBox(&page, QRect(690, 280, 100, 30), {"随机分配"});
    // The disabled combo box and picture button below show each control's disabled look.
    disabled->setDisabled(true);
    auto* off = new SkinPictureButton(&page, QRect(560, 330, 130, 40), "不可用",
                                      PictureButtonStyle::Sidebar(images));
    off->setDisabled(true);
    auto* card = new SkinPictureButton(&page, QRect(700, 330, 130, 110), "添加银行卡",
                                       PictureButtonStyle::Sidebar(images));
    card->setIcon(DotIcon(48, QColor(0, 136, 255)));
    card->setIconLayout(IconLayout::Stacked);
    card->setFontFace(QString(), 12);
    auto* level = new SkinLabel(&page, QRect(216, 380, 456, 56), "您的账户级别为：企业旗舰版",
                                QColor(0, 136, 255), "微软雅黑", 24);
    (void)level;
    new SkinLabel(&page, QRect(216, 450, 300, 60),
                  "升级账户级别以获取更多的用户特权与功能，这是一段会自动换行的较长说明文字。",
                  LabelStyle{QColor(128, 128, 128), "宋体", 12, false, true,
                             Qt::AlignLeft | Qt::AlignTop, TextEffect::None, QColor()});
    page.setWindowTitle("Velmora");
    page.show();
    if (live) {
        // Live mode keeps the page and a question box up and silences the alert. The timer quits
        // after args[2] seconds; a non-numeric value gives toInt 0, so the program quits at once.
        SkinMessageBox::setAlertSound([](int) {});
        SkinMessageBox box(&page, "确定注销当前登录账户吗？", MessageButtons::CancelOk, "注销登录",
                           MessageIcon::Question);
        // Made non-modal and opened with show(), so app.exec below drives both windows.
        box.setModal(false);
        box.show();
        QTimer::singleShot(args[2].toInt() * 1000, &app, &QApplication::quit);
        return app.exec();
    }
    // Folder mode from here on: every capture is taken without an event loop running.
    Save(page, folder, "ui-controls.png");

    // Page 2: the menus.
    SkinMenu menu(&page);
    menu.addEntry("用户信息", DotIcon(16, QColor(0, 136, 255)));
    menu.addSeparator();
    menu.addEntry("更换头像", DotIcon(16, QColor(0, 136, 255)));
    menu.addSeparator();
    menu.addEntry("我的客服", DotIcon(16, QColor(0, 136, 255)));
    menu.addSeparator();
    menu.addEntry("注销登录", DotIcon(16, QColor(0, 136, 255)));
    menu.setEntryState(5, SkinMenu::Disabled);
    // adjustSize gives the menu its size without popping it up, so the grab holds every entry.
    menu.menu()->adjustSize();
    // Marks the third action as active so the capture shows a highlighted row.
    menu.menu()->setActiveAction(menu.menu()->actions()[2]);
    Save(*menu.menu(), folder, "ui-menu.png");
    // Context menu built for the typed edit; the returned object is kept alive until its menu has
    // been grabbed.
    auto edit = BuildEditContextMenu(typed);
    edit->menu()->adjustSize();
    Save(*edit->menu(), folder, "ui-edit-menu.png");

    // Page 3: the message boxes.
    struct Kind {
        const char* file;
        const char* text;
        int buttons;
        const char* title;
        int icon;
        bool left;
    } kinds[] = {
        {"ui-box-error.png", "版本不正确，请到官方网站下载最新版本", 0, "", MessageIcon::Error,
         false},
        {"ui-box-question.png", "确定注销当前登录账户吗？", 1, "注销登录", MessageIcon::Question,
         false},
        {"ui-box-warning.png", "用户名或密码有误,请确认后重新登录", 0, "登录失败",
         MessageIcon::Warning, false},
        {"ui-box-information.png", "您已经为最高级别,享受系统的所有功能与最高特权服务", 0, "",
         MessageIcon::Information, false},
        {"ui-box-success.png", "订单提交成功，等待充值", 0, "", MessageIcon::Success, false},
        {"ui-box-noyes.png", "确定要开通该服务吗？", 4, "开通服务", MessageIcon::Question, true},
        {"ui-box-plain.png",
         "领取金额：0.35\r\n\r\n入账账户：信用账户\r\n\r\n到账状态：成功\r\n\r\n到账时间：2024-05-"
         "01 09:30:00\r\n",
         0, "消息提示", MessageIcon::None, false},
    };
    SkinMessageBox::setAlertSound([](int) {});
    // Each kind passes its button-set number and icon unchanged; left asks for the leftmost button
    // to take focus.
    for (const Kind& k : kinds) {
        SkinMessageBox box(&page, QString::fromUtf8(k.text), k.buttons, QString::fromUtf8(k.title),
                           k.icon, k.left);
        // show() rather than a modal run, then processEvents so layout and painting settle before
        // the grab; each box is destroyed at the end of its iteration.
        box.show();
        QApplication::processEvents();
        Save(box, folder, QString::fromLatin1(k.file));
    }
    // Each grab is synchronous, so this mode never enters app.exec.
    return 0;
}
