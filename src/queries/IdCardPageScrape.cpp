#include "queries/IdCardPageScrape.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <QByteArray>
#include <QUrl>

#include <memory>
#include <vector>

#include "protocol/Gbk.h"
#include "shell/Endpoints.h"

namespace velmora {
namespace {

// The page is GBK: the expressions run over its bytes, a "." being one byte of any value.
const std::string kCellMarker = "tdc2\">";

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
using Code = std::unique_ptr<pcre2_code, CodeDeleter>;
using MatchData = std::unique_ptr<pcre2_match_data, MatchDeleter>;

Code Compile(const std::string& pattern) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    return Code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                              PCRE2_DOTALL, &error, &offset, nullptr));
}

// Every match of an expression over the bytes, in order.
std::vector<std::string_view> Matches(const pcre2_code* code, std::string_view bytes,
                                      std::size_t limit = SIZE_MAX) {
    std::vector<std::string_view> found;
    if (code == nullptr) {
        return found;
    }
    MatchData data(pcre2_match_data_create_from_pattern(code, nullptr));
    PCRE2_SIZE start = 0;
    while (found.size() < limit && start <= bytes.size()) {
        const int result = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(bytes.data()),
                                       bytes.size(), start, 0, data.get(), nullptr);
        if (result < 0) {
            break;
        }
        const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(data.get());
        found.push_back(bytes.substr(vector[0], vector[1] - vector[0]));
        // The expressions never match empty text, so the next search starts after this match.
        start = vector[1] > vector[0] ? vector[1] : vector[0] + 1;
    }
    return found;
}

// GBK bytes as text; a character cut in half at the end is dropped, and text that is not GBK
// anywhere else gives nothing rather than garbage.
QString CleanText(std::string_view gbk) {
    QString text = QString::fromStdString(GbkToUtf8(gbk));
    while (text.endsWith(QChar(0xFFFD))) {
        text.chop(1);
    }
    if (text.contains(QChar(0xFFFD))) {
        return {};
    }
    return text;
}

}  // namespace

std::optional<IdCardBasics> ScrapeIdCardPage(std::string_view page) {
    static const Code cell = Compile(kCellMarker + "..");
    static const Code birth = Compile(kCellMarker + "\\d+..\\d+..\\d+..");
    const std::vector<std::string_view> cells = Matches(cell.get(), page);
    if (cells.size() != 3) {
        return std::nullopt;
    }
    IdCardBasics basics;
    basics.sex = CleanText(cells.front().substr(cells.front().size() - 2));

    if (const std::vector<std::string_view> dates = Matches(birth.get(), page, 1); !dates.empty()) {
        std::string date(dates.front());
        date.erase(date.find(kCellMarker), kCellMarker.size());
        date.resize(date.size() - 2);
        basics.birthDate = CleanText(date);
    }

    static const std::string placeMarker =
        Utf8ToGbk("发&nbsp;证&nbsp;地：</td><td class=\"") + kCellMarker;
    if (const std::size_t at = page.find(placeMarker); at != std::string_view::npos) {
        std::string_view place = page.substr(at + placeMarker.size(), 50);
        place = place.substr(0, place.find('<'));
        basics.issuingPlace = CleanText(place);
    }
    return basics;
}

std::string IdCardPageUrl(const Endpoints& endpoints, const QString& idNumber) {
    // The last value is the form's button, "查 询" in GBK.
    return endpoints.OutsideUrl + "idsearch/index.asp?action=idcard&userid=" +
           QUrl::toPercentEncoding(idNumber).toStdString() + "&B1=%B2%E9+%D1%AF";
}

}  // namespace velmora
