#pragma once

#include <cstdint>
#include <string>

namespace velmora::service {

// One account as the store keeps it. Money in fen; passwords only as hashes.
struct Account {
    std::int64_t id = 0;
    std::string name;
    std::string passwordHash;
    std::string paymentHash;
    std::string realName;
    std::string mobile;
    std::string level;
    std::int64_t fundsFen = 0;
    std::int64_t frozenFen = 0;
    std::int64_t withdrawingFen = 0;
    std::int64_t creditFen = 0;
    std::int64_t transferringFen = 0;
    std::string bankName;
    std::string cardNumber;  // empty: no card bound
    std::string cardRemark;
    std::string withdrawalArrival;  // when the pending withdrawal arrives; empty without one
    bool autoSignIn = false;
    bool toolsDisabled = false;
    std::string taskCodes;  // two voucher codes joined by "#"
    std::int64_t taskProgress = 0;
    std::string shopUrl = "无";
    std::string wapShopUrl = "无";
    std::string androidAppUrl = "无";
    std::string iosAppUrl = "无";
    std::string registeredOn;  // "2024-03-05"
    std::string mood;
    std::string managerName;
    std::string managerQq;
    std::int64_t lastRecoveryAt = 0;  // when passwords were last recovered (epoch seconds)
};

// The sign-in history of an account, summed.
struct SignInSummary {
    int count = 0;
    std::int64_t totalFen = 0;
    std::int64_t bestFen = 0;  // the largest single sign-in
    std::string bestDay;       // its day; empty without sign-ins
    bool signedToday = false;
    std::int64_t todayFen = 0;
};

// One sign-in as stored.
struct SignInEntry {
    std::string day;  // "2024-03-05"
    std::int64_t amountFen = 0;
    std::string mode;      // "手动" or "自动"
    std::string terminal;  // "PC"
    std::string at;        // "2024-03-05 08:07:09"
};

// One message of the SMS outbox.
struct OutboxMessage {
    std::string mobile;
    std::string text;
    std::int64_t at = 0;
};

// One line of an account's records (orders, top-ups, transfers ...).
struct AccountRecord {
    std::string kind;
    std::string orderNumber;
    std::string target;
    std::int64_t amountFen = 0;
    std::string state;
    std::string at;
};

}  // namespace velmora::service
