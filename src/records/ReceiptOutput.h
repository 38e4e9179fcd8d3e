#pragma once

#include <optional>

#include "records/Receipt.h"

namespace velmora {

struct ClientContext;

// Prints a receipt: the print dialog (printer and paper size), then the receipt laid out for
// that paper. Nothing happens when the user cancels.
void PrintReceipt(ClientContext& context, const Receipt& receipt);

// Saves a receipt as a PDF where the user chooses ("Velmora-小票-<number>.pdf" proposed); a
// failure to write is told.
void SaveReceiptAsPdf(ClientContext& context, const Receipt& receipt);

// The receipt of one order as its records row gives it, for a receipt asked for elsewhere than
// the records list (the tray): the order's record is asked for by its number (kind "指定订单号",
// as the records pane asks) and read as the pane reads its rows (`ReceiptOfRow`), so that both
// receipts of an order say the same. None when the exchange failed or found no record with a
// receipt (told).
std::optional<Receipt> LookUpOrderReceipt(ClientContext& context, const QString& number);
// Print and save the receipt of an order number, looked up first.
void PrintOrderReceipt(ClientContext& context, const QString& number);
void SaveOrderReceiptAsPdf(ClientContext& context, const QString& number);

}  // namespace velmora
