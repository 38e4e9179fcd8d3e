#pragma once

#include <QDate>
#include <QDateTime>

#include <cstdint>
#include <optional>

namespace velmora {

// What the client knows of the service's clock, which is not its own: the client's clock may be
// minutes or hours off, and the service writes its records' times in its own local time, whose
// zone need not be the shop's.
//
// Every answer of the service tells its time (the HTTP "Date" header, a moment in UTC), so the
// client learns how far its clock is from the service's. The service's zone is learned from the
// records of the client's own orders (an answered order's record must lie within the few seconds
// of its exchange); until then the client's own zone is assumed. Moments here are `QDateTime`s in
// UTC; a record's local time is kept as its digits in a UTC `QDateTime` ("wall time").
class ServiceClock {
public:
    // Zones lie between UTC-12 and UTC+14, on quarter hours.
    static constexpr int ZoneStepSeconds = 15 * 60;
    static constexpr int WestmostZoneSeconds = -12 * 3600;
    static constexpr int EastmostZoneSeconds = 14 * 3600;

    // An answer dated `serviceTime` (seconds since the epoch) arrived when the client's clock read
    // `clientNow`.
    void Observe(std::int64_t serviceTime, const QDateTime& clientNow);
    // Whether an answer has told the service's time yet.
    bool known() const { return skewMs_.has_value(); }
    // How far the service's clock is ahead of the client's, in milliseconds (0 while unknown).
    qint64 skewMs() const { return skewMs_.value_or(0); }

    // The service's clock (UTC) at the moment the client's clock read `clientTime`; the client's
    // own reading while the service's clock is unknown.
    QDateTime ServiceMoment(const QDateTime& clientTime) const;

    // The service's zone: its local time's offset from UTC in seconds, once learned.
    std::optional<int> zoneOffset() const { return zone_; }
    void setZoneOffset(std::optional<int> seconds) { zone_ = seconds; }
    // The learned zone, else the client's own at `moment`.
    int ZoneOrAssumed(const QDateTime& moment) const;

    // The service's local time of a moment under `zone`, as wall time.
    static QDateTime WallTime(const QDateTime& moment, int zone);
    // The moment of a wall time under `zone`.
    static QDateTime MomentOf(const QDateTime& wallTime, int zone);
    // A wall time read from the service's text ("2026-12-14 08:07:09"); invalid for other text.
    static QDateTime ReadWallTime(const QString& text);
    // Whether `seconds` can be a zone's offset (a quarter hour between the two ends).
    static bool IsZoneOffset(int seconds);

private:
    std::optional<qint64> skewMs_;
    std::optional<int> zone_;
};

}  // namespace velmora
