#pragma once

#include <QStringList>

#include "ui/SkinControl.h"

#include <QComboBox>

namespace velmora {

// The toolkit drop-down list: a standard combo box in the client's font. Choosing an entry
// arrives through the host as a click on the control, and as the chosen signal.
class SkinComboBox : public SkinControl {
    Q_OBJECT

public:
    SkinComboBox(QWidget* parent, const QRect& geometry, const QStringList& entries = {},
                 const QString& fontName = QString(), int size = 12);

    void addEntries(const QStringList& entries);
    void clearEntries();
    int count() const;
    // Zero-based, -1 for none.
    int currentIndex() const;
    void setCurrentIndex(int index);
    QString currentText() const;
    QString entry(int index) const;
    // The current entry's text.
    QString text() const override;
    void setTextColour(const QColor& colour) override;
    QComboBox* comboBox() const { return box_; }

signals:
    void currentIndexChanged(int index);
    // The user chose an entry (also when it was already the current one).
    void chosen(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QComboBox* box_;
};

}  // namespace velmora
