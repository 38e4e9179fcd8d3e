/*
 * Test helpers that build Qt input events by hand and deliver them at once with
 * QApplication::sendEvent, read back the pixels a widget paints, and give each gtest case a fresh
 * QApplication. UiTest::SetUp creates the application before any widget exists and then applies
 * the client's font mapping, so the fonts are set on a live application. TearDown destroys the
 * application, so a fixture's widgets have to be gone before it runs.
 */
#include "UiTestSupport.h"

#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

namespace velmora::testing {

namespace {
// QApplication keeps references to argc and argv for its whole life, so they live at namespace
// scope rather than on SetUp's stack; argv ends with the null pointer C conventions expect.
int argc = 1;
char name[] = "ui_tests";
char* argv[] = {name, nullptr};
}  // namespace

void MapClientFonts() {
    QFont::insertSubstitutions(QStringLiteral("微软雅黑"), {QStringLiteral("WenQuanYi Micro Hei"),
                                                            QStringLiteral("Noto Sans CJK SC")});
    QFont::insertSubstitutions(QStringLiteral("宋体"), {QStringLiteral("WenQuanYi Zen Hei"),
                                                        QStringLiteral("WenQuanYi Micro Hei"),
                                                        QStringLiteral("Noto Serif CJK SC")});
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    QApplication::setFont(font);
}

void SendMouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, QPoint position) {
    const QPointF local(position);
    const QPointF global(target->mapToGlobal(position));
    // A release reports no buttons held, while a press or a move reports the given button as held,
    // which is the buttons() state Qt gives during a one-button gesture.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(button);
    QMouseEvent event(type, local, local, global, button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void Click(QWidget* target, Qt::MouseButton button) {
    // Press and release both land on the centre of the widget's own rect: for a 100 by 25 widget
    // that is (49, 12), since QRect::center halves left plus right and right is width minus one.
    const QPoint centre = target->rect().center();
    SendMouse(target, QEvent::MouseButtonPress, button, centre);
    SendMouse(target, QEvent::MouseButtonRelease, button, centre);
}

void SendKey(QWidget* target, int key, const QString& text, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

QColor PixelOf(QWidget* widget, QPoint at) {
    // grab() renders at the device pixel ratio, so a logical point is scaled before sampling: at
    // ratio 2, point (10, 5) reads image pixel (20, 10).
    const QImage image = widget->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor((QPointF(at) * ratio).toPoint());
}

void UiTest::SetUp() {
    app_ = std::make_unique<QApplication>(argc, argv);
    MapClientFonts();
}

void UiTest::TearDown() {
    app_.reset();
}

}  // namespace velmora::testing
