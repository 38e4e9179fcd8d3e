#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

struct Endpoints;

// What the outside ID-card information page says of an ID number.
struct IdCardBasics {
    QString sex;
    QString birthDate;     // empty when the page shows none
    QString issuingPlace;  // empty when the page shows none
};

// Reads the page's bytes (GBK): the value cells follow the marker `tdc2">`; a page with other
// than exactly three of them tells nothing. The sex is the first cell's character; the birth date
// is the first cell holding digits and characters three times over, less its final character;
// the issuing place is what stands (within 50 bytes) between the issuing-place marker and the
// next "<". A value the page does not hold, or holds cut in the middle of a character, is empty.
std::optional<IdCardBasics> ScrapeIdCardPage(std::string_view page);

// The page's address for an ID number, the number percent-encoded.
std::string IdCardPageUrl(const Endpoints& endpoints, const QString& idNumber);

}  // namespace velmora
