#pragma once

#include <QDateTime>

namespace velmora {

// The local time, for the opening hours and date checks of the panes; tests set it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime Now() const { return QDateTime::currentDateTime(); }
};

}  // namespace velmora
