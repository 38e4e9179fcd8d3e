#include "records/StatisticsPane.h"

namespace velmora {

StatisticsPane::StatisticsPane(ClientContext& context, QWidget* parent, const QRect& geometry)
    : Pane(context, parent, geometry) {}

void StatisticsPane::ShowMoodText(const QString&) {}

void StatisticsPane::ShowAvatar(const QByteArray&) {}

}  // namespace velmora
