#include "shell/Session.h"

#include <functional>

#include "funds/CreditTransferPane.h"
#include "funds/FeaturePane.h"
#include "funds/FundsOverviewPane.h"
#include "funds/PersonalCenterPane.h"
#include "funds/ServiceOpeningPane.h"
#include "funds/UpgradePane.h"
#include "funds/WithdrawalPane.h"
#include "queries/VerificationPane.h"
#include "recharge/RechargePane.h"
#include "records/AccountRecordsPane.h"
#include "records/StatisticsPane.h"

namespace velmora {
namespace {

// Panes not built yet (before the main window exists) are skipped.
void ForEach(std::initializer_list<Pane*> panes, const std::function<void(Pane&)>& share) {
    for (Pane* pane : panes) {
        if (pane != nullptr) {
            share(*pane);
        }
    }
}

}  // namespace

void ApplyAccountState(ClientContext& context) {
    const Panes& p = context.panes;
    ForEach({p.fundsOverview, p.personalCenter, p.withdrawal, p.creditTransfer, p.serviceOpening,
             p.upgrade, p.statistics, p.feature},
            [](Pane& pane) { pane.ApplyAccountState(); });
}

void SetPaneSessionState(ClientContext& context, bool loggedOut) {
    const Panes& p = context.panes;
    ForEach({p.verification, p.accountRecords, p.recharge, p.statistics, p.withdrawal,
             p.creditTransfer},
            [loggedOut](Pane& pane) { pane.SetSessionState(loggedOut); });
}

}  // namespace velmora
