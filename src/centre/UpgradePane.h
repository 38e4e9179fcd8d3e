#pragma once

#include <array>

#include "shell/Pane.h"

namespace velmora {

class SkinCheckBox;
class SkinComboBox;
class SkinControl;
class SkinImage;
class SkinLabel;
class SkinLinkLabel;
class SkinPictureButton;
class SkinRadioButton;

// "账户升级" for the levels above the lowest: one of the enterprise levels above the current
// one, for the difference of the two levels' fees, paid from the account funds. A successful
// upgrade ends the login, so that the next login loads the new level.
class UpgradePane : public Pane {
    Q_OBJECT
public:
    UpgradePane(ClientContext& context, QWidget* parent, const QRect& geometry);

    // Target n (1 "企业标准版", 2 "企业定制版", 3 "企业旗舰版"): marks it, shows its picture and
    // writes the price.
    void SelectUpgradeTarget(int n);
    void UpgradeService();

    SkinLabel* levelLabel() const { return Built(level_); }
    SkinRadioButton* targetButton(int n) const;
    SkinLabel* priceLabel() const { return Built(price_); }
    SkinLabel* balanceLabel() const { return Built(balance_); }
    SkinCheckBox* agreementBox() const { return Built(agreement_); }
    SkinPictureButton* upgradeButton() const { return Built(upgrade_); }
    int selectedTarget() const { return Built(selected_); }

protected:
    void BuildControls() override;
    void WriteAccountState() override;

private:
    void OnClick(const SkinControl& control);

    SkinLabel* level_ = nullptr;
    std::array<SkinRadioButton*, 3> targets_{};
    SkinLabel* price_ = nullptr;
    SkinLabel* balance_ = nullptr;
    SkinComboBox* manager_ = nullptr;
    SkinCheckBox* agreement_ = nullptr;
    SkinLinkLabel* link_ = nullptr;
    SkinPictureButton* upgrade_ = nullptr;
    SkinImage* picture_ = nullptr;
    int selected_ = 0;
};

}  // namespace velmora
