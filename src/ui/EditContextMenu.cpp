/*
 * Gives line edits a context menu with cut, copy, paste and select all. BuildEditContextMenu adds
 * the entries in the order cut, copy, paste, separator, select all, matching the numbers in
 * EditMenuEntry. It sets each entry's state from the box and the clipboard at that moment.
 * InstallEditContextMenu ties the box's context menu request to building the menu, running it, and
 * passing the chosen number to RunEditContextEntry.
 */
#include "ui/EditContextMenu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>

#include "ui/HintEdit.h"
#include "ui/SkinMenu.h"

namespace velmora {

namespace {

// A box that shows its hint holds nothing of the user's: nothing to cut, copy or select.
bool HoldsUserText(QLineEdit* edit) {
    // A plain QLineEdit casts to null here, so only the emptiness of its text decides.
    auto* hint = qobject_cast<HintEdit*>(edit);
    return !(hint && hint->showsHint()) && !edit->text().isEmpty();
}

}  // namespace

std::unique_ptr<SkinMenu> BuildEditContextMenu(QLineEdit* edit) {
    auto menu = std::make_unique<SkinMenu>(edit);
    menu->addEntry(QStringLiteral("剪切(&T)"));
    menu->addEntry(QStringLiteral("复制(&C)"));
    menu->addEntry(QStringLiteral("粘贴(&P)"));
    menu->addSeparator();
    menu->addEntry(QStringLiteral("全部选择(&A)"));

    const bool userText = HoldsUserText(edit);
    // A masked box never gives its text away, as with the standard edit box.
    const bool revealable = edit->echoMode() == QLineEdit::Normal;
    // While a hint shows, any selection is of the hint, so it counts as none.
    const bool selection = userText && edit->hasSelectedText();
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    // Paste needs non-empty clipboard text; a missing clipboard payload disables it too.
    const bool clipText = clip && clip->hasText() && !clip->text().isEmpty();
    auto state = [](bool on) { return on ? SkinMenu::Enabled : SkinMenu::Disabled; };
    menu->setEntryState(EditMenuEntry::Cut, state(selection && revealable && !edit->isReadOnly()));
    menu->setEntryState(EditMenuEntry::Copy, state(selection && revealable));
    // A masked box still accepts pasting; only a read-only box refuses it.
    menu->setEntryState(EditMenuEntry::Paste, state(clipText && !edit->isReadOnly()));
    menu->setEntryState(EditMenuEntry::SelectAll, state(userText));
    return menu;
}

void RunEditContextEntry(QLineEdit* edit, int entry) {
    switch (entry) {
        case EditMenuEntry::Cut:
            edit->cut();
            break;
        case EditMenuEntry::Copy:
            edit->copy();
            break;
        case EditMenuEntry::Paste:
            // Pasting into a box that shows its hint replaces the hint, never adds to it.
            if (auto* hint = qobject_cast<HintEdit*>(edit); hint && hint->showsHint()) {
                // The box switches to empty typing text first, so the paste lands in an empty box
                // in the typing colour.
                hint->beginTyping();
            }
            edit->paste();
            break;
        case EditMenuEntry::SelectAll:
            // The same rule as the menu state, so a direct call never selects a hint.
            if (HoldsUserText(edit)) {
                edit->selectAll();
            }
            break;
        // Any other number, including the separator's 4, does nothing.
        default:
            break;
    }
}

void InstallEditContextMenu(QLineEdit* edit) {
    if (!edit) {
        return;
    }
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(edit, &QWidget::customContextMenuRequested, edit, [edit](const QPoint& at) {
        // The box may be destroyed while the menu runs; the guard then turns null and the chosen
        // entry is dropped.
        QPointer<QLineEdit> guard(edit);
        std::unique_ptr<SkinMenu> menu = BuildEditContextMenu(edit);
        // The request gives the point in the box's own coordinates; the menu needs screen
        // coordinates.
        const int entry = menu->exec(edit->mapToGlobal(at));
        if (guard) {
            RunEditContextEntry(edit, entry);
        }
    });
}

}  // namespace velmora
