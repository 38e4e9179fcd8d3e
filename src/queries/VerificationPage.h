#pragma once

#include <QWidget>

#include "ui/Palette.h"

class QPlainTextEdit;

namespace velmora {

class HintEdit;
class SkinHost;
class SkinLabel;
class SkinPictureButton;
struct ClientContext;
struct PendingOrder;

// One page of the verification pane (720 × 464): its own click host and the pieces every page is
// built from.
class VerificationPage : public QWidget {
    Q_OBJECT
public:
    VerificationPage(ClientContext& context, QWidget* parent);

    // The kind of check this page starts ("身份证查询" …).
    virtual QString kind() const = 0;
    // Copies the page's inputs into an order of its kind.
    virtual void FillOrder(PendingOrder& order) const = 0;
    // The logged-out look disables the page's buttons; the logged-in look enables those a
    // logged-in user may press at once.
    virtual void SetSessionState(bool loggedOut) = 0;
    // The button the keyboard focus rests on when the page is chosen.
    virtual QWidget* restingFocus() const = 0;

protected:
    ClientContext& context() const { return context_; }

    // A page's query button: a check for a logged-in user above the lowest level, with every
    // box filled (an empty box refuses silently), paid from at least 2 credit points, confirmed
    // in the payment dialog.
    void StartPaidVerification(std::initializer_list<HintEdit*> boxes);
    SkinHost* host() const { return host_; }

    SkinLabel* AddLabel(QWidget* on, const QPoint& place, const QString& text,
                        const QColor& colour = Palette::Caption, int size = 13);
    HintEdit* AddBox(QWidget* on, const QRect& place, const QString& name);
    SkinPictureButton* AddButton(QWidget* on, const QRect& place, const QString& caption);
    QPlainTextEdit* AddResultBox(QWidget* on, const QRect& place);
    // A framed area with an optional header band.
    QWidget* AddFrame(const QRect& place, const QString& header = QString(), int headerHeight = 33);

private:
    ClientContext& context_;
    SkinHost* host_ = nullptr;
};

}  // namespace velmora
