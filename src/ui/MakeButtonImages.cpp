// Writes the shared picture-button state images into a folder (the project's assets/), from the
// same drawing the buttons fall back to when a file is missing: each at its size and, named with
// "@2x", at twice it for screens of a device pixel ratio above 1.
#include <QDir>
#include <QTextStream>

#include <utility>

#include "ui/ButtonArt.h"

int main(int argc, char** argv) {
    using velmora::ButtonArt;
    if (argc != 2) {
        QTextStream(stderr) << "usage: velmora_button_images <folder>\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const struct {
        const char* name;
        ButtonArt art;
    } files[] = {{"btn_highlight1.png", ButtonArt::Normal},
                 {"btn_highlight.png", ButtonArt::Hot},
                 {"btn_down.png", ButtonArt::Pressed}};
    for (const auto& file : files) {
        const QString name = QString::fromLatin1(file.name);
        const QString doubled =
            QString(name).replace(QStringLiteral(".png"), QStringLiteral("@2x.png"));
        for (const auto& [path, ratio] :
             {std::pair{folder.filePath(name), 1.0}, std::pair{folder.filePath(doubled), 2.0}}) {
            if (!velmora::DrawButtonArt(file.art, ratio).save(path, "PNG")) {
                QTextStream(stderr) << "cannot write " << path << "\n";
                return 1;
            }
        }
    }
    return 0;
}
