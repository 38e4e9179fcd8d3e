#pragma once

#include <memory>

class QLineEdit;
class QWidget;

namespace velmora {

class SkinMenu;

// The entries of the edit-box context menu, numbered as the menu numbers them.
namespace EditMenuEntry {
inline constexpr int Cut = 1;
inline constexpr int Copy = 2;
inline constexpr int Paste = 3;
inline constexpr int SelectAll = 5;  // 4 is the separator
}  // namespace EditMenuEntry

// Gives an edit box the client's context menu: "剪切(&T)", "复制(&C)", "粘贴(&P)", a separator
// and "全部选择(&A)", each available when it can act on the box.
void InstallEditContextMenu(QLineEdit* edit);

// The menu as it would pop up now over the box (entries and their states).
std::unique_ptr<SkinMenu> BuildEditContextMenu(QLineEdit* edit);

// Carries out a menu entry on the box.
void RunEditContextEntry(QLineEdit* edit, int entry);

}  // namespace velmora
