#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class QWidget;

namespace velmora {

class ServerResponse;
struct PendingOrder;

// What the payment dialog needs from the pane whose order it confirms (the recharge pane, the
// verification pane): the order, the request that pays it, and what the answer means. The
// dialog owns the password box, the pay button and its own life; the pane owns the rest, so
// that the dialog knows nothing of any pane.
class PaymentClient {
public:
    // What the dialog does once the pane has read an outcome.
    enum class PaymentEnd {
        Paid,           // the order is settled: the dialog closes
        WrongPassword,  // the payment password was refused: the box is emptied for another try
        Stays,          // anything else: already told; the dialog stays for another try
    };

    // The script that pays an order and its fields.
    struct PaymentRequest {
        QString script;
        QStringList fields;
    };

    virtual ~PaymentClient() = default;

    // The pane the dialog belongs to: hiding it closes the dialog, and the order is read from it
    // only while it shows.
    virtual QWidget* PaymentPane() = 0;
    // Copies the order shown now into `order`, whose kind is already set.
    virtual void FillOrder(PendingOrder& order) const = 0;
    // The request that pays `order` with `paymentPassword`.
    virtual PaymentRequest PaymentRequestFor(const PendingOrder& order,
                                             const QString& paymentPassword) const = 0;
    // The service answered the request sent at `sentAt`.
    virtual PaymentEnd PaymentAnswered(const PendingOrder& order, const ServerResponse& answer,
                                       const QDateTime& sentAt) = 0;
    // No answer came back: the order may or may not be in, unless `neverSent` (it surely never
    // left: the connection was refused, the name not resolved).
    virtual PaymentEnd PaymentLost(const PendingOrder& order, const QDateTime& sentAt,
                                   bool neverSent) = 0;
};

}  // namespace velmora
