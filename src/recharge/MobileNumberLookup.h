#pragma once

#include <QString>

#include <optional>

#include "shell/Endpoints.h"

namespace velmora {

struct ClientContext;

// Where a mobile number belongs: its region and the name of its carrier ("移动", "联通", "电信").
struct MobileNumberInfo {
    QString region;
    QString carrier;
};

// The address that asks the outside mobile-number service about a number: every space removed,
// the rest percent-encoded, so that nothing typed can change the address.
std::string MobileNumberLookupUrl(const Endpoints& endpoints, const QString& number);

// Reads the service's answer: "暂时不支持此类号码", an empty answer, or anything but three
// "|"-separated parts means the number cannot be used.
std::optional<MobileNumberInfo> ReadMobileNumberAnswer(const QString& answer);

// Asks the outside service about a number (the answer is GBK text); none when the number is
// not supported or the service cannot be reached.
std::optional<MobileNumberInfo> MobileNumberLookup(ClientContext& context, const QString& number);

}  // namespace velmora
