// The smallest Qt Widgets program, built as the client is: its start (the moment its window is
// shown — just after its first paint —, "shown-at-ms", milliseconds since the epoch, as the
// client traces its splash) and its peak memory with a window shown are the yardsticks of the
// client's.
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QTimer>

#include <cstdio>

namespace {

class FirstPaint final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QTimer::singleShot(0, [] {
                std::printf("shown-at-ms %lld\n",
                            static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // A Chinese greeting, in the face the client uses: any program for these users loads it.
    QLabel label(QStringLiteral("你好，Velmora"));
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(12);
    label.setFont(font);
    // Shown: just after its first paint, as the client's splash reports it.
    FirstPaint firstPaint;
    label.installEventFilter(&firstPaint);
    label.show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    QFile status(QStringLiteral("/proc/self/status"));
    long peak = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:")) {
                peak = line.mid(6).trimmed().split(' ').value(0).toLong();
            }
        }
    }
    std::printf("peak-kib %ld\n", peak);
    return 0;
}
