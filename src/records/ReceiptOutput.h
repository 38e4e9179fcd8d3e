#pragma once

#include "records/Receipt.h"

namespace velmora {

struct ClientContext;

// Prints a receipt: the print dialog (printer and paper size), then the receipt laid out for
// that paper. Nothing happens when the user cancels.
void PrintReceipt(ClientContext& context, const Receipt& receipt);

// Saves a receipt as a PDF where the user chooses ("Velmora-小票-<number>.pdf" proposed); a
// failure to write is told.
void SaveReceiptAsPdf(ClientContext& context, const Receipt& receipt);

}  // namespace velmora
