// Writes the shared picture-button state images into a folder (the project's assets/), from the
// same drawing the buttons fall back to when a file is missing.
#include <QDir>
#include <QTextStream>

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
        const QString path = folder.filePath(QString::fromLatin1(file.name));
        if (!velmora::DrawButtonArt(file.art).save(path, "PNG")) {
            QTextStream(stderr) << "cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
