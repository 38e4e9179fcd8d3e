#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora {

struct PendingOrder;

// The operation fields of a paid check: user name, login password, payment password, kind, then
// the kind's inputs (name and ID number; and the mobile or the card number; or the enterprise).
QStringList VerificationFields(const PendingOrder& order, const QString& userName,
                               const QString& loginPassword, const QString& paymentPassword);

// The text before the service's code when a check of this kind failed (and was not charged).
QString VerificationFailureText(const QString& kind);

// The result boxes' texts, line by line as the pages show them.
QString MobileResultText(const QString& ownerName, const QString& idNumber, const QString& mobile,
                         const QString& verdict);
QString BankCardResultText(const QString& holderName, const QString& cardNumber,
                           const QString& idNumber, const QString& verdict);
// The enterprise record as the service sends it (double quotes are dropped), one labelled line
// per key; a key the record lacks gives an empty value after its label.
QString EnterpriseResultText(const QString& record);

// The photo of a matching ID card: the service escapes it with backslashes; spaces and line
// breaks are dropped; the rest is standard Base64. Empty when it does not decode.
QByteArray DecodeIdPhoto(const QString& field);

}  // namespace velmora
