#pragma once

#include <QWidget>

#include <optional>

#include "shell/ClientContext.h"

namespace velmora {

// A content pane or sub-pane: made hidden at its fixed place on its parent, alive until the
// program ends.
//
// A pane builds its controls when it is first shown or first asked for one of them, not when it
// is made: most panes of a session are never opened, and their controls' pictures cost memory
// and start-up time. What the shell writes into a pane before then is kept and written when the
// controls are built, so a pane looks the same whenever it was built:
// - `ApplyAccountState` writes the account record (the pane's `WriteAccountState`);
// - `SetSessionState` switches between the logged-out and the logged-in look
//   (`WriteSessionState`).
// A pane's accessors (through `Built`) and actions that touch its controls call `EnsureBuilt`
// first.
class Pane : public QWidget {
    Q_OBJECT
public:
    Pane(ClientContext& context, QWidget* parent, const QRect& geometry);

    // Builds the controls unless they are built (logically const: the pane's state is the same).
    void EnsureBuilt() const;
    bool IsBuilt() const { return built_; }

    // This pane's share of writing the account record into the panes.
    void ApplyAccountState();
    // This pane's share of switching between the logged-out and the logged-in look.
    void SetSessionState(bool loggedOut);

    // Showing a pane builds its controls first, so that they are shown with it.
    void setVisible(bool visible) override;

protected:
    // Makes the pane's controls, once. What the pane keeps apart from its controls is made in its
    // constructor. Sub-panes made before stay over the controls made here, as when the controls
    // were made first.
    virtual void BuildControls() = 0;
    // Write the account record / the session look into the built controls.
    virtual void WriteAccountState() {}
    virtual void WriteSessionState(bool /*loggedOut*/) {}

    ClientContext& context() const { return context_; }

    // An accessor's answer: a control, or what the controls keep, once they are built
    // (`SkinLabel* levelLabel() const { return Built(level_); }`).
    template <typename Member>
    const Member& Built(const Member& member) const {
        EnsureBuilt();
        return member;
    }

private:
    ClientContext& context_;
    bool built_ = false;
    bool accountStatePending_ = false;
    bool accountWrittenLast_ = false;
    std::optional<bool> loggedOut_;
};

}  // namespace velmora
