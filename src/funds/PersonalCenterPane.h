#pragma once

#include "shell/Pane.h"

namespace velmora {

class PersonalCenterPane : public Pane {
    Q_OBJECT
public:
    PersonalCenterPane(ClientContext& context, QWidget* parent, const QRect& geometry);

    // Shows `Avatar` bytes (any picture format) in the sidebar's avatar.
    void ShowAvatar(const QByteArray& picture);
    // Sets an entry's state in the avatar menu: 0 available, -1 unavailable.
    void SetAvatarMenuEntryState(int entry, int state);
};

}  // namespace velmora
