#pragma once

#include <memory>

#include "shell/Pane.h"

class QListWidget;

namespace velmora {

class ToolBrowser;

// "便民魔方": the catalogue of web tools. A double click (or Enter) on a tool opens its page in
// the tool browser window, for a logged-in user above the lowest level.
class ToolsPane : public Pane {
    Q_OBJECT
public:
    ToolsPane(ClientContext& context, QWidget* parent, const QRect& geometry);
    ~ToolsPane() override;

    void OpenTool();

    // Replaces the browser the pages open in (tests use one that records them).
    void SetToolBrowser(std::unique_ptr<ToolBrowser> browser);

    QListWidget* toolList() const { return Built(list_); }

protected:
    void BuildControls() override;

private:
    QListWidget* list_ = nullptr;
    std::unique_ptr<ToolBrowser> browser_;
};

}  // namespace velmora
