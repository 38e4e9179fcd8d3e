/*
 * Keeps each user's tracked recharge orders in a JSON file and matches them with the service's
 * order records. A book loads its file when it is constructed, after waiting for any write still
 * pending. Every Save hands the whole book to one background writer, which puts it on disk.
 * ClaimRecords and FindPlacedOrder give an order the number of the earliest unclaimed record of
 * the same kind, target and face value whose service time lies inside the order's time window. An
 * answered match can also teach the book the service's time zone, which then narrows later
 * searches.
 */
#include "recharge/OrderBook.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "protocol/Response.h"

namespace velmora {
namespace {

// submittedAt is stored in this zoneless local format and read back with the same format. A value
// that fails to parse makes FromJson drop the whole order.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// A finished order is kept this long: the tray lists today's, the repeat question needs minutes.
constexpr qint64 kKeepFinishedSeconds = 2 * 24 * 3600;

// These words are what the file stores. The return after the switch covers a value outside the six
// enumerators.
const char* StageName(TrackedOrder::Stage stage) {
    switch (stage) {
        case TrackedOrder::Stage::Following:
            return "following";
        case TrackedOrder::Stage::Succeeded:
            return "succeeded";
        case TrackedOrder::Stage::Refunded:
            return "refunded";
        case TrackedOrder::Stage::GivenUp:
            return "given-up";
        case TrackedOrder::Stage::Unconfirmed:
            return "unconfirmed";
        case TrackedOrder::Stage::NotFound:
            return "not-found";
    }
    return "following";
}

// A missing "stage" key reads as an empty name, which matches no word and so also becomes GivenUp.
TrackedOrder::Stage StageOfName(const QString& name) {
    for (const auto stage : {TrackedOrder::Stage::Following, TrackedOrder::Stage::Succeeded,
                             TrackedOrder::Stage::Refunded, TrackedOrder::Stage::GivenUp,
                             TrackedOrder::Stage::Unconfirmed, TrackedOrder::Stage::NotFound}) {
        if (name == QLatin1String(StageName(stage))) {
            return stage;
        }
    }
    return TrackedOrder::Stage::GivenUp;  // an unknown word is never followed blindly
}

// Writes the books' files on a thread of its own, so that the user-interface thread never waits
// for the disk: of each file the newest text handed over is written (an older one still waiting
// is simply replaced), each file whole under another name and then renamed over the old one.
// What is still waiting when the program ends is written before it ends.
class BookWriter {
public:
    // Built on first use and destroyed when the program exits. Its destructor then drains whatever
    // is still queued.
    static BookWriter& Instance() {
        static BookWriter writer;
        return writer;
    }

    // pending_ is keyed by path, so a newer text for the same file replaces one that has not been
    // written yet. The thread starts with the first write. The notify comes after the lock is
    // released, so the woken thread does not block at once on the mutex.
    void Write(const QString& path, QByteArray bytes) {
        {
            const std::lock_guard lock(mutex_);
            pending_[path] = std::move(bytes);
            if (!thread_.joinable()) {
                thread_ = std::thread([this] { Run(); });
            }
        }
        wake_.notify_one();
    }

    // Waits until every text handed over is on disk.
    void Flush() {
        std::unique_lock lock(mutex_);
        // writing_ matters here. Run erases an entry before writing it, so an empty map alone
        // would let Flush return while that file is still being written.
        idle_.wait(lock, [this] { return pending_.empty() && !writing_; });
    }

    // stopping_ only lets Run leave once pending_ is empty, so texts queued before exit are still
    // written before the join returns.
    ~BookWriter() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

private:
    BookWriter() = default;

    // Takes entries in path order, one at a time. The lock is released during disk access so that
    // Write and Flush are not held up, and idle_ is woken only when nothing is left to write.
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            // The predicate also catches a notify that came before the wait and any spurious
            // wakeup.
            wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
            if (pending_.empty()) {
                return;  // stopping, and everything is written
            }
            auto next = pending_.begin();
            const QString path = next->first;
            const QByteArray bytes = std::move(next->second);
            pending_.erase(next);
            writing_ = true;
            lock.unlock();
            WriteFile(path, bytes);
            lock.lock();
            writing_ = false;
            if (pending_.empty()) {
                idle_.notify_all();
            }
        }
    }

    // QSaveFile writes to a temporary file and commit() renames it over the old one. If open
    // fails, or commit fails, the old file stays as it was.
    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            return;  // the book stays in memory; the next change tries again
        }
        // Only the owner may read or write a book.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        file.write(bytes);
        file.commit();
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::map<QString, QByteArray> pending_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

// Stored in UTC with a trailing "Z", so reading the book in another zone gives the same moment.
QString MomentText(const QDateTime& moment) {
    return moment.toUTC().toString(Qt::ISODate);
}

// A missing or unparsable value gives a null QDateTime, which FromJson takes as having no window.
QDateTime ReadMoment(const QJsonValue& value) {
    QDateTime moment = QDateTime::fromString(value.toString(), Qt::ISODate);
    return moment.isValid() ? moment.toUTC() : QDateTime();
}

// The price is kept twice: "priceFen", exact, which this build reads, and "price", the yuan as a
// JSON number, which is all that books written before "priceFen" hold and all that the builds
// that wrote them read.
QJsonValue PriceForOlderBuilds(Money price) {
    // For example, 9950 fen is written as 99.5.
    return static_cast<double>(price.fen()) / 100;
}

// A book with neither key gives a default Money.
Money ReadPrice(const QJsonObject& object) {
    const QJsonValue fen = object.value(QStringLiteral("priceFen"));
    if (fen.isDouble()) {
        return Money::FromFen(fen.toInteger());
    }
    // An older book: its number in the shortest decimal text that reads back as the same number,
    // which for a price of whole fen is the price as it was written, taken to the nearest fen.
    const QJsonValue yuan = object.value(QStringLiteral("price"));
    if (!yuan.isDouble()) {
        return {};
    }
    // Shortest formatting undoes binary noise: the double read from 99.5 prints as "99.5", not as
    // a long expansion.
    const QString text = QString::number(yuan.toDouble(), 'g', QLocale::FloatingPointShortest);
    return Money::ParseRounded(text.toStdString()).value_or(Money());
}

QJsonObject ToJson(const TrackedOrder& order) {
    return QJsonObject{{QStringLiteral("kind"), order.kind},
                       {QStringLiteral("target"), order.target},
                       {QStringLiteral("faceValue"), order.faceValue},
                       {QStringLiteral("price"), PriceForOlderBuilds(order.price)},
                       {QStringLiteral("priceFen"), static_cast<qint64>(order.price.fen())},
                       {QStringLiteral("option"), order.option},
                       {QStringLiteral("extra"), order.extra},
                       {QStringLiteral("submittedAt"), order.submittedAt.toString(kTimeFormat)},
                       {QStringLiteral("recordFrom"), MomentText(order.record.from)},
                       {QStringLiteral("recordTo"), MomentText(order.record.to)},
                       {QStringLiteral("answered"), order.answered},
                       {QStringLiteral("number"), order.number},
                       {QStringLiteral("status"), order.status},
                       {QStringLiteral("stage"), QLatin1String(StageName(order.stage))}};
}

// Every field is read first. An order of unknown kind, with an empty target, or with an unreadable
// submittedAt is then rejected, and the constructor skips it.
std::optional<TrackedOrder> FromJson(const QJsonObject& object) {
    TrackedOrder order;
    order.kind = object.value(QStringLiteral("kind")).toString();
    order.target = object.value(QStringLiteral("target")).toString();
    order.faceValue = object.value(QStringLiteral("faceValue")).toString();
    order.price = ReadPrice(object);
    order.option = object.value(QStringLiteral("option")).toString();
    order.extra = object.value(QStringLiteral("extra")).toString();
    order.submittedAt =
        QDateTime::fromString(object.value(QStringLiteral("submittedAt")).toString(), kTimeFormat);
    order.number = object.value(QStringLiteral("number")).toString();
    order.status = object.value(QStringLiteral("status")).toString();
    order.stage = StageOfName(object.value(QStringLiteral("stage")).toString());
    order.answered = object.value(QStringLiteral("answered")).toBool();
    if (!IsRechargeKind(order.kind) || order.target.isEmpty() || !order.submittedAt.isValid()) {
        return std::nullopt;
    }
    order.record = {ReadMoment(object.value(QStringLiteral("recordFrom"))),
                    ReadMoment(object.value(QStringLiteral("recordTo")))};
    if (!order.record.from.isValid() || !order.record.to.isValid()) {
        // A book written before windows were kept: the client's clock was all it knew.
        order.record =
            WindowOfExchange(ServiceClock(), order.submittedAt, order.submittedAt, false);
    }
    return order;
}

// Price and extra are not compared. Face values compare by number, so "50" and "50.00" count as
// the same order.
bool SameOrder(const TrackedOrder& tracked, const PendingOrder& order) {
    return tracked.kind == order.kind && tracked.target == order.target &&
           SameFaceValue(tracked.faceValue, order.faceValue) && tracked.option == order.option;
}

// Whether a record is of this kind, target and face value.
bool RecordIsOf(const RecordedOrder& record, const QString& kind, const QString& target,
                const QString& faceValue) {
    // A record whose time could not be read never matches, since it could not be placed in any
    // window.
    return RecordKindMatches(kind, record.kindWord) && record.target == target &&
           SameFaceValue(record.faceValue, faceValue) && record.submittedAt.isValid();
}

// The zones to read an order's record in, the likeliest first: the learned one; else the
// client's own, and for an answered order every other zone too, nearest first.
std::vector<int> ZonesToTry(const ServiceClock& clock, const TrackedOrder& order) {
    // Once a zone is learned, it is the only one tried.
    if (const std::optional<int> zone = clock.zoneOffset()) {
        return {*zone};
    }
    const int own = clock.ZoneOrAssumed(order.submittedAt);
    std::vector<int> zones{own};
    // An order without an answer is matched only in the client's own or assumed zone.
    if (!order.answered) {
        return zones;
    }
    for (int zone = ServiceClock::WestmostZoneSeconds; zone <= ServiceClock::EastmostZoneSeconds;
         zone += ServiceClock::ZoneStepSeconds) {
        if (zone != own) {
            zones.push_back(zone);
        }
    }
    // Equal distances keep the west-to-east order in which they were added, so of two zones the
    // same distance away, the smaller offset is tried first.
    std::stable_sort(zones.begin() + 1, zones.end(),
                     [own](int a, int b) { return std::abs(a - own) < std::abs(b - own); });
    return zones;
}

}  // namespace

// Returns nothing unless the answer contains "查找完成".
std::vector<RecordedOrder> ReadRecordedOrders(const ServerResponse& answer) {
    std::vector<RecordedOrder> records;
    if (!answer.contains("查找完成")) {
        return records;
    }
    const QStringList lines =
        QString::fromStdString(answer.text()).split(QStringLiteral("\r\n"), Qt::KeepEmptyParts);
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const QStringList fields = lines[i].split(QStringLiteral("#<>#"));
        // A line needs at least ten "#<>#"-separated fields and a kind word that OrderKindOfRecord
        // knows. Fields 0, 1, 2, 6, 8 and 9 hold the number, kind, target, face value, status and
        // time.
        if (fields.size() < 10 || OrderKindOfRecord(fields[1]).isEmpty()) {
            continue;
        }
        RecordedOrder record;
        record.number = fields[0].trimmed();
        record.kindWord = fields[1];
        record.target = fields[2].trimmed();
        record.faceValue = fields[6].trimmed();
        record.status = fields[8].trimmed();
        record.submittedAt = ServiceClock::ReadWallTime(fields[9]);
        // A record without a number is dropped, since it could never be claimed or recognised
        // through Knows.
        if (!record.number.isEmpty()) {
            records.push_back(record);
        }
    }
    return records;
}

// Only what is needed to place the same order again is copied. Price, number, status, stage and
// window stay behind.
PendingOrder TrackedOrder::Again() const {
    PendingOrder again;
    again.kind = kind;
    again.target = target;
    again.faceValue = faceValue;
    again.option = option;
    again.extra = extra;
    return again;
}

// The window opens slack seconds before sentAt. It closes slack seconds after the later of sentAt
// and endedAt, plus LateRecordSeconds when no answer came. Slack is wider when the clock is not
// known. For example, sent 10:00:00, ended 10:00:05 and answered gives [10:00:00 − slack, 10:00:05
// + slack].
RecordWindow WindowOfExchange(const ServiceClock& clock, const QDateTime& sentAt,
                              const QDateTime& endedAt, bool answered) {
    const int slack =
        clock.known() ? FollowTiming::ClockSlackSeconds : FollowTiming::UnknownClockSlackSeconds;
    const int late = answered ? 0 : FollowTiming::LateRecordSeconds;
    return {clock.ServiceMoment(sentAt).addSecs(-slack),
            clock.ServiceMoment(std::max(sentAt, endedAt)).addSecs(slack + late)};
}

// With the zone unknown, the start is read in the westmost zone and the end in the eastmost,
// giving the earliest and latest dates that any zone could show for these moments.
DaySpan DaysHolding(const QDateTime& from, const QDateTime& to, const ServiceClock& clock) {
    if (const std::optional<int> zone = clock.zoneOffset()) {
        return {ServiceClock::WallTime(from, *zone).date(),
                ServiceClock::WallTime(to, *zone).date()};
    }
    return {ServiceClock::WallTime(from, ServiceClock::WestmostZoneSeconds).date(),
            ServiceClock::WallTime(to, ServiceClock::EastmostZoneSeconds).date()};
}

bool SameFaceValue(const QString& a, const QString& b) {
    bool aNumber = false;
    bool bNumber = false;
    const double x = a.trimmed().toDouble(&aNumber);
    const double y = b.trimmed().toDouble(&bNumber);
    // Two texts of the same decimal value read as the same number, so no tolerance is needed.
    if (aNumber && bNumber && std::isfinite(x) && std::isfinite(y)) {
        return x == y;
    }
    return a.trimmed() == b.trimmed();
}

// Success needs one of three exact words. Any status containing 失败 or 退款 counts as refunded, and
// everything else, including an empty status, is still pending.
RecordOutcome OutcomeOfStatus(const QString& status) {
    const QString word = status.trimmed();
    if (word == QStringLiteral("成功") || word == QStringLiteral("充值成功") ||
        word == QStringLiteral("已到账")) {
        return RecordOutcome::Succeeded;
    }
    if (word.contains(QStringLiteral("失败")) || word.contains(QStringLiteral("退款"))) {
        return RecordOutcome::Refunded;
    }
    return RecordOutcome::Pending;
}

// The pause doubles once per poll already made, starting from FirstPauseSeconds and capped at
// LongestPauseSeconds: after 2 polls it is 4 × FirstPauseSeconds, unless the cap is lower.
int PauseBeforePoll(int polls) {
    int pause = FollowTiming::FirstPauseSeconds;
    for (int i = 0; i < polls && pause < FollowTiming::LongestPauseSeconds; ++i) {
        pause *= 2;
    }
    return std::min(pause, FollowTiming::LongestPauseSeconds);
}

OrderBook::OrderBook(const QString& folder, const QString& userName)
    : folder_(folder), userName_(userName) {
    BookWriter::Instance().Flush();  // a change still on its way to the file is read too
    // A missing or unreadable file leaves an empty book with no learned zone.
    QFile file(QDir(folder_).filePath(FileName(userName_)));
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    const QJsonValue zone = document.object().value(QStringLiteral("serviceZone"));
    // A stored zone is used only if ServiceClock accepts it as a zone offset.
    if (zone.isDouble() && ServiceClock::IsZoneOffset(zone.toInt())) {
        serviceZone_ = zone.toInt();
    }
    for (const QJsonValue& value : document.object().value(QStringLiteral("orders")).toArray()) {
        if (std::optional<TrackedOrder> order = FromJson(value.toObject())) {
            orders_.push_back(*order);
        }
    }
}

// A name of 1 to 32 lower-case letters and digits is used as it is. Anything else becomes the hex
// of its UTF-8 bytes, so "Bob" gives "426f62.json". Either way the stem holds only letters and
// digits, so no name can reach outside the folder.
QString OrderBook::FileName(const QString& userName) {
    const bool plain = !userName.isEmpty() && userName.size() <= 32 &&
                       std::all_of(userName.begin(), userName.end(), [](QChar c) {
                           return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                                  (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
                       });
    const QString stem = plain ? userName : QString::fromLatin1(userName.toUtf8().toHex());
    return stem + QStringLiteral(".json");
}

QString OrderBook::DefaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/velmora/orders");
}

// The returned reference points into orders_ and is valid only until orders_ next changes, since a
// later push_back can move the elements.
TrackedOrder& OrderBook::Add(const TrackedOrder& order, const QDateTime& now) {
    std::erase_if(orders_, [&](const TrackedOrder& old) {
        return !old.following() && old.submittedAt.secsTo(now) > kKeepFinishedSeconds;
    });
    orders_.push_back(order);
    Save();
    return orders_.back();
}

// true means the text was handed to the writer, not that it reached the disk; FlushWrites waits
// for that.
bool OrderBook::Save() const {
    if (folder_.isEmpty() || userName_.isEmpty() || !QDir().mkpath(folder_)) {
        return false;
    }
    QJsonArray list;
    for (const TrackedOrder& order : orders_) {
        list.append(ToJson(order));
    }
    QJsonObject document{{QStringLiteral("user"), userName_}, {QStringLiteral("orders"), list}};
    // A learned zone is saved, so a later book can start with the zone it knows.
    if (serviceZone_) {
        document.insert(QStringLiteral("serviceZone"), *serviceZone_);
    }
    BookWriter::Instance().Write(QDir(folder_).filePath(FileName(userName_)),
                                 QJsonDocument(document).toJson(QJsonDocument::Indented));
    return true;
}

void OrderBook::FlushWrites() {
    BookWriter::Instance().Flush();
}

// Searches newest first. A negative age, where submittedAt lies after now, never counts as a
// repeat.
std::optional<TrackedOrder> OrderBook::RecentRepeat(const PendingOrder& order,
                                                    const QDateTime& now) const {
    for (auto it = orders_.rbegin(); it != orders_.rend(); ++it) {
        const qint64 age = it->submittedAt.secsTo(now);
        if (SameOrder(*it, order) && age >= 0 && age <= FollowTiming::RepeatWindowSeconds) {
            return *it;
        }
    }
    return std::nullopt;
}

// An empty number is never known, so records without one can never be excluded through Knows.
bool OrderBook::Knows(const QString& number) const {
    return !number.isEmpty() &&
           std::any_of(orders_.begin(), orders_.end(),
                       [&](const TrackedOrder& order) { return order.number == number; });
}

// Only orders still being followed and without a number take part, earliest window first, so older
// orders claim older records. The number is set on the order at once, so Knows keeps the same
// record from going to a later order in this loop. The learned zone is kept in serviceZone_ but is
// written only by the next Save.
std::vector<TrackedOrder*> OrderBook::ClaimRecords(const std::vector<RecordedOrder>& records,
                                                   ServiceClock& clock) {
    std::vector<TrackedOrder*> waiting;
    for (TrackedOrder& order : orders_) {
        if (order.following() && order.number.isEmpty()) {
            waiting.push_back(&order);
        }
    }
    std::stable_sort(waiting.begin(), waiting.end(),
                     [](const TrackedOrder* a, const TrackedOrder* b) {
                         return a->record.from < b->record.from;
                     });
    std::vector<TrackedOrder*> claimed;
    for (TrackedOrder* order : waiting) {
        for (const int zone : ZonesToTry(clock, *order)) {
            // Within one zone, the earliest matching record wins. The first zone that yields a
            // match ends the search for this order.
            const RecordedOrder* earliest = nullptr;
            for (const RecordedOrder& record : records) {
                if (!Knows(record.number) &&
                    RecordIsOf(record, order->kind, order->target, order->faceValue) &&
                    order->record.contains(ServiceClock::MomentOf(record.submittedAt, zone)) &&
                    (earliest == nullptr || record.submittedAt < earliest->submittedAt)) {
                    earliest = &record;
                }
            }
            if (earliest != nullptr) {
                order->number = earliest->number;
                claimed.push_back(order);
                // Only the few seconds of an answered exchange tell the zone for certain.
                if (order->answered && !clock.zoneOffset()) {
                    clock.setZoneOffset(zone);
                    serviceZone_ = zone;
                }
                break;
            }
        }
    }
    return claimed;
}

// Only one zone is tried: the learned one, or the one ServiceClock assumes for the start of the
// window. Numbers the book already knows are skipped, and among the rest the earliest matching
// record is returned.
std::optional<RecordedOrder> FindPlacedOrder(const std::vector<RecordedOrder>& records,
                                             const PendingOrder& order, const RecordWindow& window,
                                             const OrderBook& book, const ServiceClock& clock) {
    const int zone = clock.ZoneOrAssumed(window.from);
    std::optional<RecordedOrder> earliest;
    for (const RecordedOrder& record : records) {
        if (book.Knows(record.number) ||
            !RecordIsOf(record, order.kind, order.target, order.faceValue) ||
            !window.contains(ServiceClock::MomentOf(record.submittedAt, zone))) {
            continue;
        }
        if (!earliest || record.submittedAt < earliest->submittedAt) {
            earliest = record;
        }
    }
    return earliest;
}

}  // namespace velmora
