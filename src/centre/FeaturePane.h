#pragma once

#include <array>

#include "shell/Pane.h"

namespace velmora {

class SkinControl;
class SkinImage;
class SkinLabel;
class SkinPictureButton;

// "我的特权": what the account's level permits — seven permission rows ticked or not — and the
// account's own PC shop, mobile web shop and apps, each with its state and a button that opens
// the shop or copies the app's download address.
class FeaturePane : public Pane {
    Q_OBJECT
public:
    static constexpr int PermissionCount = 7;
    enum Service { PcShop, WapShop, AndroidApp, IosApp, ServiceCount };

    FeaturePane(ClientContext& context, QWidget* parent, const QRect& geometry);

    // The buttons' action (no login needed: the buttons are enabled only for levels that
    // include the service).
    void OpenFeatureLink(Service service);

    SkinLabel* levelLabel() const { return Built(level_); }
    // Whether permission row n (0 to 6, in the order of the table) shows the ticked mark.
    bool isTicked(int row) const { return Built(ticked_)[static_cast<std::size_t>(row)]; }
    SkinLabel* statusLabel(Service service) const { return Built(status_)[service]; }
    SkinPictureButton* serviceButton(Service service) const { return Built(buttons_)[service]; }

protected:
    void BuildControls() override;
    void WriteAccountState() override;

private:
    void OnClick(const SkinControl& control);
    void SetTicked(int row, bool ticked);

    SkinLabel* level_ = nullptr;
    std::array<SkinImage*, PermissionCount> marks_{};
    std::array<bool, PermissionCount> ticked_{};
    std::array<SkinLabel*, ServiceCount> status_{};
    std::array<SkinPictureButton*, ServiceCount> buttons_{};
};

}  // namespace velmora
