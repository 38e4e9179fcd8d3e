#pragma once

#include <QPointer>
#include <QWidget>

namespace velmora {

// While the client awaits an answer from the service its windows keep painting and moving, but
// no user input reaches their controls: no handler ever starts inside another handler's wait,
// and answers are applied in the order they were asked for.
//
// What the user does meanwhile:
// - keystrokes and input-method text are kept and delivered afterwards, in the order typed, to
//   the widget that has the focus in their window when they are delivered (so a Tab typed ahead
//   moves what follows it to the next box), unless it is gone, hidden, disabled or behind a
//   modal window: typing ahead loses no digit. A keystroke sent to a widget by name (test tools,
//   accessibility) goes to that widget;
// - mouse presses, double clicks, wheel turns, touches and context menus are dropped: a click is
//   aimed at what the screen showed at that moment, and a doubled click on a pay button must
//   never pay twice;
// - shortcuts are dropped: no pane switches and no action starts inside another exchange's wait
//   (the keystroke is kept as a plain one);
// - closing a window is refused, except for the program window, whose closing still ends the
//   program at once, and for a dialog the program ends itself (`QDialog::done`); the client
//   closes its other windows only in handlers, never during a hold;
// - no skin control reports a click (so a screen reader's press does nothing either).
// After a short moment the busy cursor shows over the client's windows, so a fast exchange does
// not flicker.
//
// An object of this class holds input for as long as it lives; holds nest. Only the
// user-interface thread holds input: elsewhere, or with no application, the object does nothing.
class InputHold {
public:
    InputHold();
    ~InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

    // Whether input is held now.
    static bool IsHeld();
    // How many holds have begun so far: work the client does on its own compares it before and
    // after, to know whether a user's exchange began meanwhile.
    static unsigned long long Begun();
    // Keystrokes kept for later delivery.
    static int KeptKeystrokes();
    // The window whose closing ends the program: its close is never refused.
    static void SetProgramWindow(QWidget* window);
    // Puts the hold ahead of every application filter installed so far, so that those act on
    // keystrokes only when they are delivered, never while they are kept.
    static void SeeInputFirst();

    // How long a hold lasts before the busy cursor shows.
    static constexpr int BusyCursorDelayMs = 250;

private:
    bool active_ = false;
};

}  // namespace velmora
