/*
 * Maps a level name to its badge and bar width by comparing it with the five Level names in turn;
 * any other text gives no value. LevelBadgeResource builds a badge's resource path from its
 * number.
 */
#include "centre/LevelDisplay.h"

#include "shell/AccountState.h"

namespace velmora {

std::optional<LevelDisplay> LevelDisplayFor(const QString& levelName) {
    if (levelName == Level::Personal) {
        return LevelDisplay{1, 70};
    }
    if (levelName == Level::Professional) {
        return LevelDisplay{2, 200};
    }
    // The two middle enterprise levels share the half-gold crown.
    if (levelName == Level::EnterpriseStandard) {
        return LevelDisplay{3, 250};
    }
    if (levelName == Level::EnterpriseCustom) {
        return LevelDisplay{3, 300};
    }
    if (levelName == Level::EnterpriseFlagship) {
        return LevelDisplay{4, LevelBarFullWidth};
    }
    return std::nullopt;
}

QString LevelBadgeResource(int badge) {
    // For example, badge 3 gives ":/client/funds/badge3.svg".
    return QStringLiteral(":/client/funds/badge%1.svg").arg(badge);
}

}  // namespace velmora
