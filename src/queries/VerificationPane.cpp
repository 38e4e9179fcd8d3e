#include "queries/VerificationPane.h"

namespace velmora {

VerificationPane::VerificationPane(ClientContext& context, QWidget* parent, const QRect& geometry)
    : Pane(context, parent, geometry) {}

}  // namespace velmora
