#pragma once

#include <QColor>
#include <QImage>
#include <QMargins>
#include <QString>

#include "ui/Palette.h"

namespace velmora {

// The looks of the skin controls, kept as data: a pane picks one of the ready-made looks below
// (or adjusts a copy) and hands it to the control's constructor.

// How a caption is drawn over its background.
enum class TextEffect {
    None = 0,
    Halo = 3,  // a soft blurred glow behind the caption
};

// Arrangement of a button's icon and caption.
namespace IconLayout {
inline constexpr int SideBySide = 0;  // icon and caption side by side, centred as one block
inline constexpr int Stacked = 2;     // icon above the caption, centred as one block
inline constexpr int LeftEdge = 4;    // icon at the left edge, caption beside it
}  // namespace IconLayout

// How a state image fills a picture button.
namespace ImageMode {
inline constexpr int Stretch = 0;    // the whole image stretched over the button
inline constexpr int NineSlice = 3;  // corners kept, edges and centre stretched
}  // namespace ImageMode

// The borders (left, top, right, bottom) of the shared picture-button state images.
inline constexpr QMargins ButtonImageBorders{3, 3, 65, 19};

// The three shared state images of the picture buttons ("btn_highlight1.png" normal,
// "btn_highlight.png" hot, "btn_down.png" pressed).
struct ButtonStateImages {
    QImage normal;
    QImage hot;
    QImage pressed;
};

struct PictureButtonStyle {
    QImage normal;
    QImage hot;       // null: the normal image
    QImage pressed;   // null: the hot image
    QImage disabled;  // null: the normal image, faded
    int mode = ImageMode::NineSlice;
    QMargins borders = ButtonImageBorders;
    QColor captionColour = Palette::Caption;
    QString fontFamily;  // empty: the client's default face
    int pixelSize = 15;
    bool bold = false;
    TextEffect effect = TextEffect::Halo;
    QColor haloColour;  // invalid: a shade that contrasts with the caption
    int iconLayout = IconLayout::SideBySide;
    bool handCursor = true;

    // The large grey-captioned sidebar buttons, over the shared state images.
    static PictureButtonStyle Sidebar(const ButtonStateImages& images);
    // A filled blue button with a white caption (log in, register, pay).
    static PictureButtonStyle Primary();
};

struct NavButtonStyle {
    QColor colour = Palette::OnAccent;
    QColor selectedColour = Palette::OnAccent;
    QString fontFamily = Palette::Face();
    int pixelSize = 13;
    int selectedPixelSize = 0;  // 0: the same as pixelSize
    TextEffect effect = TextEffect::Halo;
    QColor haloColour;  // invalid: a shade that contrasts with the caption
    int iconLayout = IconLayout::Stacked;
    QColor hoverPlate;     // translucent plate under a hovered button
    QColor selectedPlate;  // plate under the selected button
    QColor plateBorder;    // outline of the selected plate; invalid: none
    QColor accentBar;      // bar at the left edge of the selected button; invalid: none
    int plateRadius = 8;
    QColor focusRing = Palette::Accent;  // the keyboard focus's outline

    // The main window's bar: white captions on the dark blue band.
    static NavButtonStyle TopBar();
    // A pane's side bar on a light panel: blue selected caption, grey others.
    static NavButtonStyle SideBar();
};

struct LabelStyle {
    QColor colour = Palette::Caption;
    QString fontFamily;  // empty: the client's default face
    int pixelSize = 12;
    bool bold = false;
    bool wordWrap = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    TextEffect effect = TextEffect::None;
    QColor haloColour;
    // A single line too long for the label is cut with "…" where this says (not when wrapped).
    Qt::TextElideMode elide = Qt::ElideNone;
};

struct PanelStyle {
    QColor fill = Palette::Surface;
    QColor border = Palette::Rule;
    int alpha = 255;  // opacity of the fill
    int radius = 0;
};

struct LinkStyle {
    QColor colour = Palette::Accent;
    QColor hoverColour;  // invalid: the normal colour
    QString fontFamily;
    int pixelSize = 12;
};

// The hint box shared by every input box.
struct EditStyle {
    QColor hintColour = Palette::Hint;
    QColor typingColour = Palette::Caption;
    QColor frame = Palette::BoxFrame;       // invalid: no frame
    QColor focusedFrame = Palette::Accent;  // invalid: the normal frame colour
    QColor fill = Palette::Surface;
    QString fontFamily;
    int pixelSize = 12;
    int radius = 2;
};

struct MenuStyle {
    QColor plate = Palette::MenuPlate;
    QColor plateBorder = Palette::Faded(Palette::Accent, 81);
    QColor iconStrip = Palette::Faded(Palette::MenuPlate, 125);
    QColor activeEntry = Palette::Faded(Palette::Accent, 40);
    QColor text = Palette::Value;
    QColor disabledText = Palette::DisabledText;
    QColor separator = Palette::MenuSeparator;
    QString fontFamily = Palette::Face();
    int pixelSize = 12;
};

struct MessageBoxStyle {
    QColor titleBand = Palette::Accent;
    QColor titleText = Palette::OnAccent;
    QColor body = Palette::Surface;
    QColor text = Palette::Value;
    QColor buttonBand = Palette::Backdrop;
    QColor border = Palette::AccentBorder;
    QString fontFamily = Palette::Face();
    int pixelSize = 13;
};

// Colours of the dialog buttons: the default one filled, the others outlined.
struct DialogButtonStyle {
    QColor fill = Palette::Accent;
    QColor fillHot = Palette::AccentHot;
    QColor fillPressed = Palette::AccentPressed;
    QColor text = Palette::OnAccent;
    QColor plainFill = Palette::Surface;
    QColor plainHot = Palette::HoverFill;
    QColor plainBorder = Palette::BoxFrame;
    QColor plainText = Palette::Value;
    QColor cross = Palette::OnAccent;  // the close box's cross over the title band
    QString fontFamily = Palette::Face();
    int pixelSize = 12;
};

}  // namespace velmora
