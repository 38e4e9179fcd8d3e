#pragma once

#include <QColor>
#include <QString>

namespace velmora {

// The client's colours by role and its one font face. The style presets (SkinStyle.h) and the
// panes name a role here instead of writing the value out, so that one look has one name; two
// roles may share a value (the white of a panel and of a caption on blue) and still change
// apart. Positions and sizes stay where each pane builds itself.
namespace Palette {

// The face of every caption, box and message ("微软雅黑", mapped to an installed CJK face when
// the client starts). A function, so that other files' constants may be made from it at start.
inline QString Face() {
    return QStringLiteral("微软雅黑");
}
// The serif face of the plain text (task codes, the progress log, the default text font).
inline QString SerifFace() {
    return QStringLiteral("宋体");
}

// The same colour with another opacity (0..255).
inline QColor Faded(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

// Text.
inline constexpr QColor Caption{96, 96, 96};             // captions, labels and typed text
inline constexpr QColor Value{64, 64, 64};               // values, titles, menu and message text
inline constexpr QColor Name{51, 51, 51};                // a user's name, the customer-service text
inline constexpr QColor Note{128, 128, 128};             // notes and hints below a form
inline constexpr QColor Remark{160, 160, 160};           // a remark beside a choice
inline constexpr QColor DisabledText{170, 170, 170};     // a link or menu entry that does nothing
inline constexpr QColor DisabledCaption{160, 160, 160};  // a disabled button's caption
inline constexpr QColor Plain{0, 0, 0};                  // typed numbers, payment channel names
inline constexpr QColor Price{255, 128, 0};              // prices, amounts, funds
inline constexpr QColor Credit{128, 224, 0};             // credit, beside funds
inline constexpr QColor Warning{255, 0, 0, 200};         // a warning under a box
inline constexpr QColor Outgoing{255, 0, 0};      // money leaving; the marked face-value tile
inline constexpr QColor Denied{189, 0, 0};        // a feature not opened
inline constexpr QColor Done{46, 184, 114};       // a task done
inline constexpr QColor Target{255, 128, 192};    // the level an upgrade goes to
inline constexpr QColor Figure{255, 106, 40};     // sums, dates and days in the statistics
inline constexpr QColor Count{74, 144, 226};      // counts in the statistics
inline constexpr QColor OnAccent{255, 255, 255};  // a caption on blue or on a dark band

// The accent blue and its shades.
inline constexpr QColor Accent{0, 136, 255};  // links, selected captions, focus, ticks
inline constexpr QColor AccentHot{30, 152, 255};
inline constexpr QColor AccentPressed{0, 112, 214};
inline constexpr QColor AccentBorder{0, 110, 210};    // the message box's outline
inline constexpr QColor LinkHover{255, 96, 200};      // a hovered link on the account panes
inline constexpr QColor FocusedFrame{255, 168, 255};  // an account box with the focus

// Surfaces and lines.
inline constexpr QColor Surface{255, 255, 255};      // panels, boxes, dialogs
inline constexpr QColor Rule{236, 236, 236};         // a panel's border and the rules across it
inline constexpr QColor LockedFill{236, 236, 236};   // a box or button that takes no input
inline constexpr QColor SideBand{236, 236, 236};     // the page list beside recharge and queries
inline constexpr QColor SidePanel{249, 249, 249};    // the side panel of the centre and funds
inline constexpr QColor SideRule{228, 228, 228};     // rules across the centre's side panel
inline constexpr QColor BoxFrame{192, 192, 192};     // an input box's or a tile's frame
inline constexpr QColor Hint{192, 192, 192};         // the hint in an empty box
inline constexpr QColor ChoiceFrame{200, 200, 200};  // the frame of a drop-down or a channel
inline constexpr QColor KindFrame{226, 226, 226};    // the fixed-line kind box
inline constexpr QColor DialogRule{220, 220, 220};   // a rule across a small dialog
inline constexpr QColor CardBorder{220, 226, 234};   // a query page's frame and its rules
inline constexpr QColor CardHeader{240, 245, 251};   // the band at the top of a query frame
inline constexpr QColor FundsBorder{226, 232, 240};  // the top-up and confirmation frames
inline constexpr QColor AccountRule{214, 224, 236};  // rules on the account panes
inline constexpr QColor Backdrop{245, 247, 250};     // behind a picture; a message's button band
inline constexpr QColor BandLine{228, 232, 238};     // the line above a message's buttons
inline constexpr QColor SignInBand{245, 246, 252};
inline constexpr QColor SignInBandBorder{227, 229, 242};
inline constexpr QColor WindowFrame{185, 200, 216};  // the outline of a frameless window
inline constexpr QColor QrDark{14, 59, 81};          // the QR payment layer's frame and shade
inline constexpr QColor AvatarGlow{255, 0, 0};       // the faint rings around the avatar menu
inline constexpr QColor MenuPlate{237, 245, 252};    // a menu's plate and icon strip
inline constexpr QColor MenuSeparator{210, 222, 235};
inline constexpr QColor HoverFill{236, 245, 255};  // an outlined button under the mouse
inline constexpr QColor PressedFill{220, 235, 252};
inline constexpr QColor PickerHover{245, 249, 255};
inline constexpr QColor SwatchFrame{128, 128, 128};
inline constexpr QColor PickerText{80, 80, 80};
inline constexpr QColor DisabledFrame{210, 210, 210};
inline constexpr QColor CloseHot{232, 17, 35};  // a close box under the mouse
inline constexpr QColor ClosePressed{200, 40, 40};
inline constexpr QColor HaloDark{0, 24, 64, 170};       // the glow behind a light caption
inline constexpr QColor HaloLight{255, 255, 255, 235};  // the glow behind a dark caption

// The spending chart's series.
inline constexpr QColor ChartRecharges{0, 136, 255};
inline constexpr QColor ChartQueries{255, 140, 0};
inline constexpr QColor ChartSignIns{40, 170, 60};

}  // namespace Palette

}  // namespace velmora
