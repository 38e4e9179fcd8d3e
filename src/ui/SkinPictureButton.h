#pragma once

#include <QDir>

#include "ui/SkinControl.h"
#include "ui/SkinStyle.h"

namespace velmora {

// A button drawn from state images (normal, hot, pressed, disabled), nine-slice or stretched,
// with an optional icon and its caption on top.
class SkinPictureButton : public SkinControl {
    Q_OBJECT

public:
    SkinPictureButton(QWidget* parent, const QRect& geometry, const QString& caption,
                      const PictureButtonStyle& style);

    // Null images fall back: hot to normal, pressed to hot; a null normal image to the toolkit's
    // own normal picture.
    void setStateImages(const QImage& normal, const QImage& hot, const QImage& pressed, int mode,
                        const QMargins& borders);
    void setDisabledImage(const QImage& disabled);
    void setIconLayout(int layout);
    int iconLayout() const { return style_.iconLayout; }
    void setTextColour(const QColor& colour) override;
    void setFontFace(const QString& fontName, int size);
    void setTextEffect(TextEffect effect);
    const PictureButtonStyle& style() const { return style_; }

    // The image for the current state (what paintEvent draws under the caption).
    QImage currentImage() const;

    // The three shared state images, read beside the program or from its installed data folder
    // (ProgramFile).
    static ButtonStateImages LoadButtonStateImages();
    // The same from a given directory; a missing or unreadable file gives the toolkit's own
    // picture for that state, so a button always has something to draw.
    static ButtonStateImages LoadButtonStateImages(const QDir& directory);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PictureButtonStyle style_;
};

// Draws an image over the target: stretched, or nine-slice with the borders (left, top, right,
// bottom) kept at their size. Borders larger than the target shrink in proportion.
void DrawStateImage(QPainter& painter, const QRect& target, const QImage& image, int mode,
                    const QMargins& borders);

}  // namespace velmora
