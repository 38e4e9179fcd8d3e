/*
 * Connects receipts to the user. Printing first asks for a printer through the prompter, and
 * saving first asks for a file name. The order-number forms first fetch the order's record with
 * chaxun.php and read it back into a Receipt, then do either. A failure along the way ends in a
 * message; a cancelled dialog ends in nothing.
 */
#include "records/ReceiptOutput.h"

#include <QPrinter>

#include "protocol/Response.h"
#include "records/RecordRows.h"
#include "shell/AccountState.h"
#include "shell/ClientContext.h"
#include "shell/Clock.h"
#include "shell/Prompter.h"
#include "ui/SkinMessageBox.h"

namespace velmora {

void PrintReceipt(ClientContext& context, const Receipt& receipt) {
    // HighResolution asks for the printer's full device resolution; PrintReceiptOn scales its
    // drawing to whatever resolution it gets.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(ReceiptTitle(receipt) + QLatin1Char(' ') + receipt.number);
    if (!context.prompter.ChoosePrinter(printer, QStringLiteral("打印小票"))) {
        return;
    }
    PrintReceiptOn(printer, receipt);
}

void SaveReceiptAsPdf(ClientContext& context, const Receipt& receipt) {
    QString path = context.prompter.SaveFileName(
        QStringLiteral("保存小票为PDF"), QStringLiteral("PDF 文件 (*.pdf)"),
        QStringLiteral("Velmora-小票-%1.pdf").arg(receipt.number));
    // An empty path means the user cancelled the file dialog.
    if (path.isEmpty()) {
        return;
    }
    // A name without the extension gets ".pdf" appended; "receipt.PDF" is kept as it is.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".pdf");
    }
    if (const std::optional<QString> error = SaveReceiptPdf(receipt, path)) {
        context.prompter.SkinMessage(QStringLiteral("小票未能保存，") + *error, MessageButtons::Ok,
                                     QString(), MessageIcon::Warning);
    }
}

std::optional<Receipt> LookUpOrderReceipt(ClientContext& context, const QString& number) {
    const AccountState& account = context.account;
    // Logged out gives no receipt and no message.
    if (!account.LoggedIn) {
        return std::nullopt;
    }
    auto tell = [&context](const QString& message) {
        context.prompter.SystemMessage(message, QStringLiteral("提示"), SystemIcon::Warning);
    };
    // The span is not read for one order number; it is sent as the records pane first shows it.
    const QDate today = context.clock.Now().date();
    // The arguments are the account's name and password, the order-number kind, the first span,
    // today's start and end text, and then the number itself.
    const std::optional<ServerResponse> answer =
        CallScript(context, QStringLiteral("chaxun.php"),
                   {account.UserName, account.LoginPassword, OrderNumberKind,
                    RecordSpans().constFirst(), SpanStartText(today), SpanEndText(today), number});
    if (!answer) {
        return std::nullopt;  // told
    }
    // On 查找完成, the answer's text is read as a records listing. The first row that makes a receipt
    // with the same trimmed number wins.
    if (answer->contains("查找完成")) {
        const QString listing = QString::fromStdString(answer->text());
        for (const RecordRow& row : ReadRecordListing(listing).rows) {
            std::optional<Receipt> receipt = ReceiptOfRow(row, account.UserName);
            if (receipt && receipt->number.trimmed() == number) {
                return receipt;
            }
        }
    } else if (!answer->is("没有找到记录")) {
        tell(QString::fromStdString(answer->text()));
        return std::nullopt;
    }
    // Reached when nothing was found, and also when a listing held no matching receipt row.
    tell(QStringLiteral("没有找到相关记录"));
    return std::nullopt;
}

void PrintOrderReceipt(ClientContext& context, const QString& number) {
    if (const std::optional<Receipt> receipt = LookUpOrderReceipt(context, number)) {
        PrintReceipt(context, *receipt);
    }
}

void SaveOrderReceiptAsPdf(ClientContext& context, const QString& number) {
    if (const std::optional<Receipt> receipt = LookUpOrderReceipt(context, number)) {
        SaveReceiptAsPdf(context, *receipt);
    }
}

}  // namespace velmora
