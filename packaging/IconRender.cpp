// Renders an SVG into a PNG at build time: the application icon at each size of the hicolor icon
// theme, and the splash, which so needs no drawing when the program starts.
// velmora_icon_render <svg> <size | WIDTHxHEIGHT> <png | argb>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

int main(int argc, char** argv) {
    if (argc != 4) {
        QTextStream(stderr)
            << "usage: velmora_icon_render <svg> <size | WIDTHxHEIGHT> <png | argb>\n";
        return 2;
    }
    // Text in a picture (the splash's) needs the fonts, hence an application; no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    const QStringList sides = QString::fromLatin1(argv[2]).split(QLatin1Char('x'));
    bool wide = false;
    bool high = true;  // one number: a square
    const int width = sides.value(0).toInt(&wide);
    const int height = sides.size() == 2 ? sides.value(1).toInt(&high) : width;
    if (!renderer.isValid() || sides.size() > 2 || !wide || !high || width <= 0 || height <= 0) {
        QTextStream(stderr) << "velmora_icon_render: cannot render " << argv[1] << " at " << argv[2]
                            << "\n";
        return 1;
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    const QString target = QString::fromLocal8Bit(argv[3]);
    if (target.endsWith(QLatin1String(".argb"))) {
        // The pixels as they lie in memory (premultiplied ARGB, this machine's byte order), for a
        // picture the program shows without decoding anything.
        QFile raw(target);
        const auto bytes = static_cast<qint64>(image.sizeInBytes());
        if (!raw.open(QIODevice::WriteOnly) ||
            raw.write(reinterpret_cast<const char*>(image.constBits()), bytes) != bytes) {
            QTextStream(stderr) << "velmora_icon_render: cannot write " << argv[3] << "\n";
            return 1;
        }
        return 0;
    }
    if (!image.save(target, "PNG")) {
        QTextStream(stderr) << "velmora_icon_render: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
