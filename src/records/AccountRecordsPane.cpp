#include "records/AccountRecordsPane.h"

namespace velmora {

AccountRecordsPane::AccountRecordsPane(ClientContext& context, QWidget* parent,
                                       const QRect& geometry)
    : Pane(context, parent, geometry) {}

}  // namespace velmora
