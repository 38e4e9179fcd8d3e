#include "shell/ServiceClock.h"

namespace velmora {

void ServiceClock::Observe(std::int64_t serviceTime, const QDateTime& clientNow) {
    // The header counts whole seconds: the answer left within the second it names. Half a second
    // later is the best guess of when it was written.
    skewMs_ = serviceTime * 1000 + 500 - clientNow.toMSecsSinceEpoch();
}

QDateTime ServiceClock::ServiceMoment(const QDateTime& clientTime) const {
    return clientTime.toUTC().addMSecs(skewMs());
}

int ServiceClock::ZoneOrAssumed(const QDateTime& moment) const {
    return zone_.value_or(moment.toLocalTime().offsetFromUtc());
}

QDateTime ServiceClock::WallTime(const QDateTime& moment, int zone) {
    const QDateTime shifted = moment.toUTC().addSecs(zone);
    return QDateTime(shifted.date(), shifted.time(), Qt::UTC);
}

QDateTime ServiceClock::MomentOf(const QDateTime& wallTime, int zone) {
    return QDateTime(wallTime.date(), wallTime.time(), Qt::UTC).addSecs(-zone);
}

QDateTime ServiceClock::ReadWallTime(const QString& text) {
    // Read as digits, never through the client's own zone (whose summer time may skip them).
    const QString trimmed = text.trimmed();
    if (trimmed.size() != 19 || trimmed[10] != QLatin1Char(' ')) {
        return {};
    }
    const QDate date = QDate::fromString(trimmed.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(trimmed.mid(11), QStringLiteral("HH:mm:ss"));
    return date.isValid() && time.isValid() ? QDateTime(date, time, Qt::UTC) : QDateTime();
}

bool ServiceClock::IsZoneOffset(int seconds) {
    return seconds % ZoneStepSeconds == 0 && seconds >= WestmostZoneSeconds &&
           seconds <= EastmostZoneSeconds;
}

}  // namespace velmora
