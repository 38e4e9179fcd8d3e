// The records listing: the lines of the service's answer, as the records pane reads them.
#include <QString>

#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "records/RecordRows.h"

namespace {

void CheckRow(const velmora::RecordRow& row) {
    // A row fills exactly the columns of its kind, the title-less first one empty.
    FUZZ_CHECK(static_cast<std::size_t>(row.cells.size()) ==
               velmora::RecordColumns(row.kind).size());
    FUZZ_CHECK(!row.cells.isEmpty() && row.cells.front().isEmpty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data),
                                           static_cast<qsizetype>(size));
    const RecordListing listing = ReadRecordListing(text);
    FUZZ_CHECK(text.startsWith(listing.header));
    for (const RecordRow& row : listing.rows) {
        CheckRow(row);
    }
    if (const std::optional<RecordRow> row = RecordRowFill(text)) {
        CheckRow(*row);
    }
    return 0;
}
