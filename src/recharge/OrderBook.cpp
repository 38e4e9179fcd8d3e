#include "recharge/OrderBook.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

#include "protocol/Response.h"
#include "shell/AccountState.h"

namespace velmora {
namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// A finished order is kept this long: the tray lists today's, the repeat question needs minutes.
constexpr qint64 kKeepFinishedSeconds = 2 * 24 * 3600;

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
    }
    return "following";
}

TrackedOrder::Stage StageOfName(const QString& name) {
    for (const auto stage : {TrackedOrder::Stage::Following, TrackedOrder::Stage::Succeeded,
                             TrackedOrder::Stage::Refunded, TrackedOrder::Stage::GivenUp,
                             TrackedOrder::Stage::Unconfirmed}) {
        if (name == QLatin1String(StageName(stage))) {
            return stage;
        }
    }
    return TrackedOrder::Stage::GivenUp;  // an unknown word is never followed blindly
}

QJsonObject ToJson(const TrackedOrder& order) {
    return QJsonObject{{QStringLiteral("kind"), order.kind},
                       {QStringLiteral("target"), order.target},
                       {QStringLiteral("faceValue"), order.faceValue},
                       {QStringLiteral("price"), order.price},
                       {QStringLiteral("option"), order.option},
                       {QStringLiteral("extra"), order.extra},
                       {QStringLiteral("submittedAt"), order.submittedAt.toString(kTimeFormat)},
                       {QStringLiteral("number"), order.number},
                       {QStringLiteral("status"), order.status},
                       {QStringLiteral("stage"), QLatin1String(StageName(order.stage))}};
}

std::optional<TrackedOrder> FromJson(const QJsonObject& object) {
    TrackedOrder order;
    order.kind = object.value(QStringLiteral("kind")).toString();
    order.target = object.value(QStringLiteral("target")).toString();
    order.faceValue = object.value(QStringLiteral("faceValue")).toString();
    order.price = object.value(QStringLiteral("price")).toDouble();
    order.option = object.value(QStringLiteral("option")).toString();
    order.extra = object.value(QStringLiteral("extra")).toString();
    order.submittedAt =
        QDateTime::fromString(object.value(QStringLiteral("submittedAt")).toString(), kTimeFormat);
    order.number = object.value(QStringLiteral("number")).toString();
    order.status = object.value(QStringLiteral("status")).toString();
    order.stage = StageOfName(object.value(QStringLiteral("stage")).toString());
    if (!IsRechargeKind(order.kind) || order.target.isEmpty() || !order.submittedAt.isValid()) {
        return std::nullopt;
    }
    return order;
}

bool SameOrder(const TrackedOrder& tracked, const PendingOrder& order) {
    return tracked.kind == order.kind && tracked.target == order.target &&
           SameFaceValue(tracked.faceValue, order.faceValue) && tracked.option == order.option;
}

bool RecordFits(const RecordedOrder& record, const QString& kind, const QString& target,
                const QString& faceValue, const QDateTime& sentAt) {
    return RecordKindMatches(kind, record.kindWord) && record.target == target &&
           SameFaceValue(record.faceValue, faceValue) && record.submittedAt.isValid() &&
           record.submittedAt >= sentAt.addSecs(-FollowTiming::LookupSlackSeconds);
}

}  // namespace

std::vector<RecordedOrder> ReadRecordedOrders(const ServerResponse& answer) {
    std::vector<RecordedOrder> records;
    if (!answer.contains("查找完成")) {
        return records;
    }
    const QStringList lines =
        QString::fromStdString(answer.text()).split(QStringLiteral("\r\n"), Qt::KeepEmptyParts);
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const QStringList fields = lines[i].split(QStringLiteral("#<>#"));
        if (fields.size() < 10 || OrderKindOfRecord(fields[1]).isEmpty()) {
            continue;
        }
        RecordedOrder record;
        record.number = fields[0].trimmed();
        record.kindWord = fields[1];
        record.target = fields[2].trimmed();
        record.faceValue = fields[6].trimmed();
        record.status = fields[8].trimmed();
        record.submittedAt = QDateTime::fromString(fields[9].trimmed(), kTimeFormat);
        if (!record.number.isEmpty()) {
            records.push_back(record);
        }
    }
    return records;
}

bool SameFaceValue(const QString& a, const QString& b) {
    bool aNumber = false;
    bool bNumber = false;
    const double x = a.trimmed().toDouble(&aNumber);
    const double y = b.trimmed().toDouble(&bNumber);
    if (aNumber && bNumber) {
        return std::abs(x - y) < AmountTolerance;
    }
    return a.trimmed() == b.trimmed();
}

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

int PauseBeforePoll(int polls) {
    int pause = FollowTiming::FirstPauseSeconds;
    for (int i = 0; i < polls && pause < FollowTiming::LongestPauseSeconds; ++i) {
        pause *= 2;
    }
    return std::min(pause, FollowTiming::LongestPauseSeconds);
}

OrderBook::OrderBook(const QString& folder, const QString& userName)
    : folder_(folder), userName_(userName) {
    QFile file(QDir(folder_).filePath(FileName(userName_)));
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    for (const QJsonValue& value : document.object().value(QStringLiteral("orders")).toArray()) {
        if (std::optional<TrackedOrder> order = FromJson(value.toObject())) {
            orders_.push_back(*order);
        }
    }
}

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

TrackedOrder& OrderBook::Add(const TrackedOrder& order, const QDateTime& now) {
    std::erase_if(orders_, [&](const TrackedOrder& old) {
        return !old.following() && old.submittedAt.secsTo(now) > kKeepFinishedSeconds;
    });
    orders_.push_back(order);
    Save();
    return orders_.back();
}

bool OrderBook::Save() const {
    if (folder_.isEmpty() || userName_.isEmpty() || !QDir().mkpath(folder_)) {
        return false;
    }
    QJsonArray list;
    for (const TrackedOrder& order : orders_) {
        list.append(ToJson(order));
    }
    QSaveFile file(QDir(folder_).filePath(FileName(userName_)));
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("user"), userName_},
                                         {QStringLiteral("orders"), list}})
                   .toJson(QJsonDocument::Indented));
    return file.commit();
}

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

bool OrderBook::Knows(const QString& number) const {
    return !number.isEmpty() &&
           std::any_of(orders_.begin(), orders_.end(),
                       [&](const TrackedOrder& order) { return order.number == number; });
}

void OrderBook::ClaimRecords(const std::vector<RecordedOrder>& records) {
    std::vector<const RecordedOrder*> oldestFirst;
    for (const RecordedOrder& record : records) {
        oldestFirst.push_back(&record);
    }
    std::stable_sort(oldestFirst.begin(), oldestFirst.end(),
                     [](const RecordedOrder* a, const RecordedOrder* b) {
                         return a->submittedAt < b->submittedAt;
                     });
    for (TrackedOrder& order : orders_) {
        if (!order.following() || !order.number.isEmpty()) {
            continue;
        }
        for (const RecordedOrder* record : oldestFirst) {
            if (!Knows(record->number) &&
                RecordFits(*record, order.kind, order.target, order.faceValue, order.submittedAt)) {
                order.number = record->number;
                break;
            }
        }
    }
}

std::optional<RecordedOrder> FindPlacedOrder(const std::vector<RecordedOrder>& records,
                                             const PendingOrder& order, const QDateTime& sentAt,
                                             const OrderBook& book) {
    std::optional<RecordedOrder> newest;
    for (const RecordedOrder& record : records) {
        if (book.Knows(record.number) ||
            !RecordFits(record, order.kind, order.target, order.faceValue, sentAt)) {
            continue;
        }
        if (!newest || record.submittedAt > newest->submittedAt) {
            newest = record;
        }
    }
    return newest;
}

}  // namespace velmora
