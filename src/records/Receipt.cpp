/*
 * Turns a records row into a Receipt, renders its lines, and lays it out for a 58 mm or 80 mm roll
 * or for a sheet. DrawReceipt is the one layout routine. Called without a painter, it only
 * measures; SaveReceiptPdf uses that to make a page exactly as long as the receipt before drawing
 * on it in a second pass. PrintReceiptOn calls it after scaling the printer's painter so that one
 * unit is a tenth of a millimetre. The order number is printed both as text and as a QR code made
 * with libqrencode.
 */
#include "records/Receipt.h"

#include <QDateTime>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <qrencode.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "ui/Palette.h"

namespace velmora {
namespace {

// Row kinds as the records list names them; ReceiptOfRow compares row.kind to these exactly.
const QString kRechargeKind = QStringLiteral("缴费充值记录");
const QString kQueryKind = QStringLiteral("综合查询记录");
const QString kColon = QStringLiteral("：");

// Sizes of one paper, in tenths of a millimetre.
struct PaperLook {
    qreal width;   // of the receipt itself
    qreal margin;  // left and right, and above and below
    int text;      // the pixel size of the lines' face
    int title;
    // Drawn as a square, centred under the lines.
    qreal code;  // the QR code's side
};

// For example, Roll80 gives an 800-wide receipt with 40 of margin, leaving 720 for text at pixel
// size 32. A4, and any other value, fall through to the last return.
PaperLook LookOf(ReceiptPaper paper) {
    switch (paper) {
        case ReceiptPaper::Roll58:
            return {580, 40, 27, 36, 260};
        case ReceiptPaper::Roll80:
            return {800, 40, 32, 42, 320};
        case ReceiptPaper::A4:
            break;
    }
    return {1200, 100, 42, 60, 400};
}

QFont FaceOf(int pixelSize, bool bold = false) {
    QFont font(Palette::Face());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The order number as a QR code drawn as dark squares on white, `side` wide with its quiet zone.
void DrawCode(QPainter& painter, const QRectF& place, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets the library pick the smallest version that fits, at error correction level M,
    // in byte mode, case-sensitive. The unique_ptr frees the code on every return.
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), QRcode_free);
    // If encoding fails, nothing is drawn, not even the white square; the space stays blank.
    if (!code) {
        return;
    }
    const int quiet = 4;
    // The side is split over the code's width plus four quiet modules on each side. A 21-module
    // code on a 320-wide square gives 320 / 29, about 11.03 per module.
    const qreal module = place.width() / (code->width + 2 * quiet);
    painter.fillRect(place, Qt::white);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // Bit 0 of each byte marks a dark module; the data runs row by row, width bytes per
            // row.
            if (code->data[y * code->width + x] & 1) {
                // A hair wider than a module, so that neighbours join without seams.
                painter.fillRect(
                    QRectF(place.left() + (x + quiet) * module, place.top() + (y + quiet) * module,
                           module + 0.3, module + 0.3),
                    Qt::black);
            }
        }
    }
}

}  // namespace

QString MaskedTarget(const QString& target) {
    const QString text = target.trimmed();
    const qsizetype n = text.size();
    qsizetype head = 0;
    qsizetype tail = 0;
    // Worked cases: 11 characters keep 3 and 4 ("12345678901" → "123****8901"), and 8 keep 2 and 2
    // ("12345678" → "12****78"). 5 keep 1 and 1 ("abcde" → "a***e"), 2 keep the first ("张三" →
    // "张*"), and 1 or 0 come back unchanged. The star count n - head - tail is never negative for
    // these splits.
    if (n >= 11) {
        head = 3;
        tail = 4;
    } else if (n >= 7) {
        head = 2;
        tail = 2;
    } else if (n >= 3) {
        head = 1;
        tail = 1;
    } else {
        head = std::min<qsizetype>(n, 1);
    }
    return text.left(head) + QString(n - head - tail, QLatin1Char('*')) + text.right(tail);
}

std::optional<Receipt> ReceiptOfRow(const RecordRow& row, const QString& shop) {
    Receipt receipt;
    receipt.shop = shop;
    // QStringList::value gives an empty string past the end, so a short row yields empty fields
    // instead of failing.
    receipt.number = row.cells.value(1);
    receipt.kind = row.cells.value(2);
    if (row.kind == kRechargeKind) {
        receipt.target = row.cells.value(3);
        receipt.faceValue = row.cells.value(4);
        receipt.paid = row.cells.value(5);
        receipt.status = row.cells.value(6);
        receipt.submitted = row.cells.value(7);
        receipt.feedback = row.cells.value(8);
    } else if (row.kind == kQueryKind) {
        // A query row may hold up to three inputs in cells 3 to 5. The non-blank ones are joined
        // by spaces, and ReceiptLines later masks each one separately.
        QStringList inputs;
        for (int i = 3; i <= 5; ++i) {
            if (!row.cells.value(i).trimmed().isEmpty()) {
                inputs.append(row.cells.value(i).trimmed());
            }
        }
        receipt.target = inputs.join(QLatin1Char(' '));
        receipt.paid = row.cells.value(6);
        receipt.status = row.cells.value(7);
        receipt.submitted = row.cells.value(8);
        receipt.query = true;
    } else {
        return std::nullopt;
    }
    // A row without an order number gets no receipt, since the number is both a printed line and
    // the QR code's content.
    if (receipt.number.trimmed().isEmpty()) {
        return std::nullopt;
    }
    return receipt;
}

QString ReceiptTitle(const Receipt& receipt) {
    return receipt.query ? QStringLiteral("查询小票") : QStringLiteral("充值小票");
}

std::vector<std::pair<QString, QString>> ReceiptLines(const Receipt& receipt) {
    QStringList targets;
    // Masking each space-separated part keeps every input partly visible: "12345678901 张三" becomes
    // "123****8901 张*".
    for (const QString& part : receipt.target.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        targets.append(MaskedTarget(part));
    }
    // The vector's order is the printed order.
    std::vector<std::pair<QString, QString>> lines = {
        {QStringLiteral("商户"), receipt.shop},
        {QStringLiteral("订单号"), receipt.number},
        {QStringLiteral("类型"), receipt.kind},
        {receipt.query ? QStringLiteral("查询对象") : QStringLiteral("号码"),
         targets.join(QLatin1Char(' '))},
    };
    if (!receipt.query) {
        lines.emplace_back(QStringLiteral("面额"), receipt.faceValue);
    }
    const QString paid = receipt.paid.trimmed();
    // A paid amount "12.5" prints as "12.5元"; a blank one prints as an empty value, not a bare
    // unit.
    lines.emplace_back(QStringLiteral("实付金额"),
                       paid.isEmpty() ? QString() : paid + QStringLiteral("元"));
    lines.emplace_back(QStringLiteral("状态"), receipt.status);
    lines.emplace_back(receipt.query ? QStringLiteral("查询时间") : QStringLiteral("提交时间"),
                       receipt.submitted);
    if (!receipt.query) {
        // An empty feedback time prints as 未反馈 rather than a blank value.
        lines.emplace_back(QStringLiteral("反馈时间"), receipt.feedback.isEmpty()
                                                           ? QStringLiteral("未反馈")
                                                           : receipt.feedback);
    }
    return lines;
}

ReceiptPaper ReceiptPaperOf(const QSizeF& pageMillimetres) {
    // A 58 mm roll (up to 62) and an 80 mm roll (up to 90) fall in their bands; a 210 mm A4 sheet
    // goes to A4.
    if (pageMillimetres.width() <= 62) {
        return ReceiptPaper::Roll58;
    }
    if (pageMillimetres.width() <= 90) {
        return ReceiptPaper::Roll80;
    }
    return ReceiptPaper::A4;
}

qreal DrawReceipt(QPainter* painter, const QRectF& page, const Receipt& receipt,
                  ReceiptPaper paper) {
    const PaperLook look = LookOf(paper);
    // The receipt is never wider than the page: on a 600-wide page, a Roll80 look shrinks to 600.
    const qreal width = std::min(look.width, page.width());
    // Centred horizontally, then inset by the margin. An A4 look on a 2000-wide page starts at
    // (2000 - 1200) / 2 + 100 = 500, with 1000 for text. The zero height is unused; y tracks the
    // height instead.
    const QRectF area(page.left() + (page.width() - width) / 2 + look.margin,
                      page.top() + look.margin, width - 2 * look.margin, 0);
    qreal y = area.top();
    const QFont titleFont = FaceOf(look.title, true);
    const QFont textFont = FaceOf(look.text);
    // Measures the text wrapped to the area width with practically unlimited height. When there is
    // a painter, it draws the text in exactly that height. Then it moves y down by the height plus
    // a quarter of the text size, so measuring and drawing advance identically.
    auto block = [&](const QString& text, const QFont& font, int flags) {
        const QFontMetricsF metrics(font);
        const QRectF bounds = metrics.boundingRect(QRectF(area.left(), y, area.width(), 1e6),
                                                   flags | Qt::TextWrapAnywhere, text);
        if (painter) {
            painter->setFont(font);
            painter->drawText(QRectF(area.left(), y, area.width(), bounds.height()),
                              flags | Qt::TextWrapAnywhere, text);
        }
        y += bounds.height() + look.text * 0.25;
    };
    // A dashed separator with 0.3 text sizes above it and 0.6 below. The pen goes back to solid
    // black so that later text is unaffected.
    auto rule = [&] {
        y += look.text * 0.3;
        if (painter) {
            painter->setPen(QPen(Qt::black, 3, Qt::DashLine));
            painter->drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
            painter->setPen(Qt::black);
        }
        y += look.text * 0.6;
    };

    if (painter) {
        painter->setPen(Qt::black);
    }
    block(receipt.shop, titleFont, Qt::AlignHCenter);
    block(ReceiptTitle(receipt), textFont, Qt::AlignHCenter);
    rule();
    for (const auto& [label, value] : ReceiptLines(receipt)) {
        if (label == QStringLiteral("商户")) {
            continue;  // the heading already names the shop
        }
        block(label + kColon + value, textFont, Qt::AlignLeft);
    }
    rule();
    // The code square is centred in the area, at the current y.
    const QRectF code(area.left() + (area.width() - look.code) / 2, y, look.code, look.code);
    if (painter) {
        DrawCode(*painter, code, receipt.number);
    }
    // y moves past the code whether or not it was drawn, so a measuring pass gives the same
    // height.
    y += look.code + look.text * 0.3;
    block(QStringLiteral("扫码核对订单号"), FaceOf(look.text * 4 / 5), Qt::AlignHCenter);
    block(QStringLiteral("谢谢惠顾"), textFont, Qt::AlignHCenter);
    // The returned height includes the bottom margin and is measured from page.top, so it can size
    // a page directly.
    return y + look.margin - page.top();
}

std::optional<QString> SaveReceiptPdf(const Receipt& receipt, const QString& path) {
    const ReceiptPaper paper = ReceiptPaper::Roll80;
    // The first pass runs without a painter, on an 800-wide page of practically unlimited height,
    // only to learn the receipt's height in tenths of a millimetre.
    const qreal height = DrawReceipt(nullptr, QRectF(0, 0, 800, 1e6), receipt, paper);
    QPdfWriter writer(path);
    writer.setTitle(ReceiptTitle(receipt) + QLatin1Char(' ') + receipt.number);
    writer.setCreator(QStringLiteral("Velmora"));
    // One device pixel is a tenth of a millimetre: the receipt draws in those units.
    writer.setResolution(254);
    // The page is the measured height rounded up to whole millimetres, plus one: a height of 1234
    // gives ceil(123.4) + 1 = 125 mm. There are no margins, so drawing starts at the page's
    // corner.
    writer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(80, std::ceil(height / 10) + 1), QPageSize::Millimeter),
                    QPageLayout::Portrait, QMarginsF()));
    const QString failed = QStringLiteral("无法写入文件：") + QDir::toNativeSeparators(path);
    QPainter painter;
    if (!painter.begin(&writer)) {
        return failed;
    }
    // Antialiasing off keeps the QR modules and dashed rules as hard edges.
    painter.setRenderHint(QPainter::Antialiasing, false);
    DrawReceipt(&painter, QRectF(0, 0, 800, height), receipt, paper);
    // end reports whether the PDF was finished; a failure to open or to finish gives the same
    // message naming the path.
    if (!painter.end()) {
        return failed;
    }
    return std::nullopt;
}

void PrintReceiptOn(QPrinter& printer, const Receipt& receipt) {
    const QPageLayout layout = printer.pageLayout();
    // The paper kind comes from the full page width in millimetres, not from the printable part.
    const ReceiptPaper paper = ReceiptPaperOf(layout.pageSize().size(QPageSize::Millimeter));
    QPainter painter;
    if (!painter.begin(&printer)) {
        return;
    }
    // The printable area in tenths of a millimetre.
    const qreal scale = printer.resolution() / 254.0;
    painter.scale(scale, scale);
    // The printable rectangle comes in device pixels; dividing by the scale gives DrawReceipt its
    // page in tenths of a millimetre.
    const QRect printable = layout.paintRectPixels(printer.resolution());
    DrawReceipt(&painter, QRectF(0, 0, printable.width() / scale, printable.height() / scale),
                receipt, paper);
    painter.end();
}

}  // namespace velmora
