// Renders the application icon's SVG into a square PNG of one size, for the hicolor icon theme:
// velmora_icon_render <svg> <size> <png>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

int main(int argc, char** argv) {
    if (argc != 4) {
        QTextStream(stderr) << "usage: velmora_icon_render <svg> <size> <png>\n";
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    bool number = false;
    const int size = QString::fromLatin1(argv[2]).toInt(&number);
    if (!renderer.isValid() || !number || size <= 0) {
        QTextStream(stderr) << "velmora_icon_render: cannot render " << argv[1] << " at " << argv[2]
                            << "\n";
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        QTextStream(stderr) << "velmora_icon_render: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
