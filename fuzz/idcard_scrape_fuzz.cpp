// The ID-card page scrape: the bytes of an outside web page.
#include <QChar>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "queries/IdCardPageScrape.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view page(reinterpret_cast<const char*>(data), size);
    if (const std::optional<velmora::IdCardBasics> basics = velmora::ScrapeIdCardPage(page)) {
        // A value is the page's text or nothing: never a half character, never garbage.
        for (const QString* value : {&basics->sex, &basics->birthDate, &basics->issuingPlace}) {
            FUZZ_CHECK(!value->contains(QChar(0xFFFD)));
        }
        FUZZ_CHECK(basics->sex.size() <= 2);
        FUZZ_CHECK(basics->issuingPlace.size() <= 50);
    }
    return 0;
}
