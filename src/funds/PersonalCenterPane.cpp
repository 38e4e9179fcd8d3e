/*
 * Constructs the personal-centre pane by passing the context, parent and geometry to Pane, and
 * defines its avatar-picture and avatar-menu entry methods.
 */
#include "funds/PersonalCenterPane.h"

namespace velmora {

PersonalCenterPane::PersonalCenterPane(ClientContext& context, QWidget* parent,
                                       const QRect& geometry)
    : Pane(context, parent, geometry) {}

void PersonalCenterPane::ShowAvatar(const QByteArray&) {}

void PersonalCenterPane::SetAvatarMenuEntryState(int, int) {}

}  // namespace velmora
