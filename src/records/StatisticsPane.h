#pragma once

#include "shell/Pane.h"

namespace velmora {

class StatisticsPane : public Pane {
    Q_OBJECT
public:
    StatisticsPane(ClientContext& context, QWidget* parent, const QRect& geometry);

    // The user's mood line, as the login answer or the mood setting gives it.
    void ShowMoodText(const QString& mood);
    // Shows `Avatar` bytes (any picture format) in the pane's avatar picture.
    void ShowAvatar(const QByteArray& picture);
};

}  // namespace velmora
