#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

#include "records/RecordRows.h"

class QPainter;
class QPrinter;

namespace velmora {

// What a receipt tells the customer of one recharge order or paid query. The target is kept as
// the order has it; the receipt masks it.
struct Receipt {
    QString shop;  // the account's user name
    QString number;
    QString kind;
    QString target;
    QString faceValue;  // empty for a query
    QString paid;       // yuan, as listed
    QString status;
    QString submitted;
    QString feedback;  // empty while there is none
    bool query = false;
};

// A target with its middle hidden: 3 characters and the last 4 kept from 7 characters on
// ("13800008000" → "138****8000"), the first and the last from 3 on, only the first below;
// a character already hidden stays hidden.
QString MaskedTarget(const QString& target);

// The receipt of a listed recharge order ("缴费充值记录") or paid query ("综合查询记录"); nothing
// for any other row.
std::optional<Receipt> ReceiptOfRow(const RecordRow& row, const QString& shop);

// The receipt's title ("充值小票" or "查询小票") and its lines, label and value, as printed.
QString ReceiptTitle(const Receipt& receipt);
std::vector<std::pair<QString, QString>> ReceiptLines(const Receipt& receipt);

// Receipt printers' rolls and a sheet of paper; a page of up to 62 mm is the narrow roll, up to
// 90 mm the wide one, anything wider a sheet (the receipt at the top, centred).
enum class ReceiptPaper { Roll58, Roll80, A4 };
ReceiptPaper ReceiptPaperOf(const QSizeF& pageMillimetres);

// Draws the receipt on `painter` in tenths of a millimetre from the top of `page` (also in tenths
// of a millimetre); gives the height used. With no painter it only measures.
qreal DrawReceipt(QPainter* painter, const QRectF& page, const Receipt& receipt,
                  ReceiptPaper paper);

// The receipt as a PDF of one 80 mm wide page as long as the receipt, its text in the client's
// Chinese face (embedded); why it failed, or nothing.
std::optional<QString> SaveReceiptPdf(const Receipt& receipt, const QString& path);

// Prints the receipt on a printer the user has set up, laid out for its paper.
void PrintReceiptOn(QPrinter& printer, const Receipt& receipt);

}  // namespace velmora
