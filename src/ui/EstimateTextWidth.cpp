#include "ui/EstimateTextWidth.h"

#include <algorithm>
#include <string>

#include "protocol/Gbk.h"

namespace velmora {

int TextCellWidth(int fontSize) {
    // Sizes between the listed ones (21, 23, 25, 31, 33, 35), below 6 and above 36 take the
    // nearest listed size below them (6 at the least).
    const int size = std::max(fontSize, 6);
    if (size <= 9) {
        return size + 3;
    }
    if (size <= 13) {
        return size + 4;
    }
    if (size == 14) {
        return 19;
    }
    if (size <= 20) {
        return size + 6;
    }
    if (size == 21) {
        return 26;  // as 20
    }
    if (size < 24) {
        return 29;  // 22
    }
    if (size < 26) {
        return 32;  // 24
    }
    if (size <= 29) {
        return size + 9;
    }
    if (size < 32) {
        return 40;  // 30
    }
    if (size < 34) {
        return 42;  // 32
    }
    if (size < 36) {
        return 45;  // 34
    }
    return 48;  // 36
}

int EstimateTextWidth(const QString& text, int fontSize) {
    QString expanded = text;
    expanded.replace(QLatin1Char('\t'), QStringLiteral("    "));
    const std::string gbk = Utf8ToGbk(expanded.toStdString());
    long singles = 0;
    long doubles = 0;
    for (std::size_t i = 0; i < gbk.size(); ++i) {
        if (static_cast<unsigned char>(gbk[i]) >= 0x80 && i + 1 < gbk.size()) {
            ++doubles;
            ++i;
        } else {
            ++singles;
        }
    }
    // w × (d + s / 2), cut toward zero, in integers.
    return static_cast<int>(TextCellWidth(fontSize) * (2 * doubles + singles) / 2);
}

}  // namespace velmora
