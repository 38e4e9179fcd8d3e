#pragma once

#include <QString>

#include <optional>

namespace velmora {

// How the funds overview shows a service level: which of the four badges (1 to 4) and how much
// of the 378-pixel level bar.
struct LevelDisplay {
    int badge = 0;
    int barWidth = 0;
};

inline constexpr int LevelBarFullWidth = 378;

// The display of one of the five levels; no value for any other text, which leaves the badge
// and the bar as they are.
std::optional<LevelDisplay> LevelDisplayFor(const QString& levelName);

// The stored picture of badge n (1 to 4).
QString LevelBadgeResource(int badge);

}  // namespace velmora
