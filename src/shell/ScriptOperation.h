#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "protocol/Response.h"
#include "shell/ClientContext.h"

namespace velmora {

// One operation of a pane on the service, as a handler runs it:
//
//     ScriptOperation op(context(), signIn_);
//     const auto answer = op.call(QStringLiteral("qiandao.php"), fields,
//                                 ScriptOperation::Mentions("成功"));
//     if (!answer) {
//         return;  // failure or refusal told, or the pane went during the wait
//     }
//
// From its start to its end the buttons are unavailable, so that a second press cannot send the
// operation twice; at its end each gets back the state it had, provided it still exists. The
// wait lets other events run: the pane may be gone when the answer comes, and then the call
// gives nothing and `paneGone()` says so. A network failure, or a field the protocol cannot
// carry, is told by `CallScript`. With a success test, any other answer is a refusal, shown in
// the service's own words as a warning unless told otherwise.
class ScriptOperation {
public:
    // Whether an answer is the success the handler waits for.
    using Success = std::function<bool(const ServerResponse&)>;

    // The answer is exactly `word` / holds `word` somewhere.
    static Success Says(std::string word);
    static Success Mentions(std::string word);

    // `button` (may be null) waits with the operation; the pane is the one it belongs to: when
    // the pane goes, its buttons go with it.
    ScriptOperation(ClientContext& context, QWidget* button);
    // The pane guarded by name, for an operation with several buttons, or none.
    ScriptOperation(ClientContext& context, QObject* pane, std::initializer_list<QWidget*> buttons);
    ~ScriptOperation();

    ScriptOperation(const ScriptOperation&) = delete;
    ScriptOperation& operator=(const ScriptOperation&) = delete;

    // The title of the failure boxes (the default title when empty).
    ScriptOperation& failureTitle(const QString& title);
    // How a refusal is shown: a skinned box with this icon (`MessageIcon`) and title.
    ScriptOperation& refusalShownAs(int icon, const QString& title = {});
    // Refusals are the handler's to tell (or to keep quiet about).
    ScriptOperation& refusalsUntold();

    // The exchange: the answer as received; nothing when the failure is already told or the
    // pane went during the wait.
    std::optional<ServerResponse> call(const QString& script, const QStringList& fields);
    // The same, giving only an answer that passes `success`; any other answer is a refusal.
    std::optional<ServerResponse> call(const QString& script, const QStringList& fields,
                                       const Success& success);

    // Tells a refusal as the operation shows refusals: the answer in the service's own words,
    // or the handler's text for it.
    void refuse(const ServerResponse& answer) const;
    void refuse(const QString& text) const;

    // The pane was destroyed while the answer was awaited: nothing of it may be touched.
    bool paneGone() const;
    // An answer came that failed the success test (and was told unless refusals are untold).
    bool refused() const { return refused_; }

    // The buttons stay unavailable after the operation: the pane's own rules set them now.
    void keepButtonsDisabled();
    // The buttons get their state back now rather than at the end (before what follows the
    // answer changes them again).
    void giveBack();

private:
    struct Held {
        QPointer<QWidget> button;
        bool wasEnabled = false;
    };

    void hold(QWidget* button);

    ClientContext& context_;
    QPointer<QObject> pane_;
    bool guarded_ = false;
    std::vector<Held> held_;
    bool released_ = false;
    QString failureTitle_;
    int refusalIcon_;
    QString refusalTitle_;
    bool refusalsTold_ = true;
    bool refused_ = false;
};

}  // namespace velmora
