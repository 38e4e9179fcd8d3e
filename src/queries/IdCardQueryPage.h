#pragma once

#include <array>

#include "queries/IdCardPageScrape.h"
#include "queries/VerificationPage.h"

namespace velmora {

class SkinImage;

// "身份证号查询": a free lookup of an ID number's basics on the outside ID-card information page,
// then (once per successful lookup) a paid check of the name and number with the holder's photo.
class IdCardQueryPage : public VerificationPage {
    Q_OBJECT
public:
    IdCardQueryPage(ClientContext& context, QWidget* parent);

    QString kind() const override;
    void FillOrder(PendingOrder& order) const override;
    void SetSessionState(bool loggedOut) override;
    QWidget* restingFocus() const override;

    // The free query button's action.
    void LookUpIdCardBasics();
    // The paid query button's action.
    void StartPaidIdCardCheck();
    // Fetches and reads the page for an ID number; on failure tells the user why (and the paid
    // check stays unavailable).
    std::optional<IdCardBasics> FetchIdCardPage(const QString& idNumber);

    // What the paid check of `checked` found: the verdict in "真伪：" and the holder's photo (the
    // placeholder when `photo` is empty or no picture), always beside the name and number that
    // were checked.
    void ShowCheckResult(const PendingOrder& checked, const QString& verdict,
                         const QByteArray& photo);

    // The placeholder portrait (96 × 118) shown while there is no photo.
    static QPixmap Placeholder();

    enum Value { Name, IdNumber, Verdict, Sex, BirthDate, IssuingPlace };
    SkinLabel* value(Value which) const { return values_[static_cast<std::size_t>(which)]; }
    HintEdit* nameBox() const { return name_; }
    HintEdit* idNumberBox() const { return idNumber_; }
    SkinPictureButton* freeButton() const { return free_; }
    SkinPictureButton* paidButton() const { return paid_; }
    SkinImage* photo() const { return photo_; }
    bool showsPhoto() const { return showsPhoto_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ClearResults();
    // The result shows the free lookup of this name and ID number.
    bool ShowsLookupOf(const QString& name, const QString& idNumber) const;

    HintEdit* name_ = nullptr;
    HintEdit* idNumber_ = nullptr;
    SkinPictureButton* free_ = nullptr;
    SkinPictureButton* paid_ = nullptr;
    SkinImage* photo_ = nullptr;
    std::array<SkinLabel*, 6> values_{};
    bool showsPhoto_ = false;
};

}  // namespace velmora
