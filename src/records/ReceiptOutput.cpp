#include "records/ReceiptOutput.h"

#include <QPrinter>

#include "shell/ClientContext.h"
#include "shell/Prompter.h"
#include "ui/SkinMessageBox.h"

namespace velmora {

void PrintReceipt(ClientContext& context, const Receipt& receipt) {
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
    if (path.isEmpty()) {
        return;
    }
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".pdf");
    }
    if (const std::optional<QString> error = SaveReceiptPdf(receipt, path)) {
        context.prompter.SkinMessage(QStringLiteral("小票未能保存：") + *error, MessageButtons::Ok,
                                     QString(), MessageIcon::Warning);
    }
}

}  // namespace velmora
