#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPoint>
#include <QString>
#include <memory>

class QWidget;

namespace velmora::testing {

// Maps "微软雅黑" and "宋体" to the installed CJK faces and makes "宋体" 12 px the default
// font, as the client does at start-up.
void MapClientFonts();

// Mouse events as Qt delivers them to the control under the pointer (and, after a press, to
// the control that got the press wherever the pointer is).
void SendMouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, QPoint position);
void Click(QWidget* target, Qt::MouseButton button = Qt::LeftButton);
void SendKey(QWidget* target, int key, const QString& text = QString(),
             Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The colour of a widget's pixel as the widget paints it (grabbed offscreen).
QColor PixelOf(QWidget* widget, QPoint at);

// Each test gets its own application object (one per process under CTest).
class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::unique_ptr<QApplication> app_;
};

}  // namespace velmora::testing
