// The smallest Qt Widgets program, built as the client is: its start (the moment its window is
// shown, "shown-at-ms", milliseconds since the epoch, as the client traces its splash) and its
// peak memory with a window shown are the yardsticks of the client's.
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // A Chinese greeting, in the face the client uses: any program for these users loads it.
    QLabel label(QStringLiteral("你好，Velmora"));
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(12);
    label.setFont(font);
    label.show();
    QTimer::singleShot(0, [] {
        std::printf("shown-at-ms %lld\n",
                    static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
    });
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
