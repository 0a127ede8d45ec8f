// The main window's commands as one table: for each command the menu items, pop-up items and
// tool buttons that run it (by object name), its handler, whether that handler is built yet,
// and the rule that enables it by what is selected. Wiring and enabling both read the table,
// and every name in it must name an item of the window.
#pragma once

#include <QObject>
#include <string>
#include <vector>

class TForm1;

// The property of an item that shares its handler with others: which of them it is.
inline constexpr char kCommandTagProperty[] = "Tag";

// What the enable rules look at, taken when the commands are checked.
struct CommandState {
    bool category = false;       // a category is selected
    int rows = 0;                // selected document rows
    bool editorEnabled = false;  // the editor holds an open document
    bool textSelected = false;   // the editor has a selection
    bool editorActive = false;   // a text control has the focus
    bool clipboardText = false;  // the clipboard holds text
    bool mail = false;           // the desktop's mail program is there
};

enum class EnableRule {
    kOwn,  // enabled by the window itself (the Save items, the editor's tool bar)
    kAlways,
    kCategory,
    kOneRow,
    kSeveralRows,
    kAnyRow,
    kOneRowAndMail,
    kEditor,
    kSelectionInActiveEditor,
    kSelection,
    kClipboardInActiveEditor,
    kClipboardInEditor,
    kActiveEditor,
};

struct CommandRow {
    std::vector<const char*> items;  // object names of QActions and QToolButtons
    void (TForm1::*handler)() = nullptr;
    // Handlers shared by several items pick their command by the item's Tag.
    void (TForm1::*taggedHandler)(int) = nullptr;
    EnableRule rule = EnableRule::kAlways;
    // Commands of areas still to come are shown, but stay disabled until built.
    bool built = true;
};

class QAction;

class CommandTable {
  public:
    // The main window's table.
    static std::vector<CommandRow> MainWindowRows();

    explicit CommandTable(std::vector<CommandRow> rows) : rows_(std::move(rows)) {}

    // The names of the table that no QAction or QToolButton under root carries.
    std::vector<std::string> Unresolved(const QObject& root) const;
    // Connects every item to its row's handler; throws std::logic_error naming the first
    // item that does not resolve, so a misspelt row fails at once.
    void Connect(TForm1& form) const;
    // Enables every item by its row's rule (and whether it is built) for this state.
    void Apply(const QObject& root, const CommandState& state);
    // The action of an item of the table under root; throws std::logic_error for a name that
    // is no action item of the table, so a misspelt name fails at once.
    QAction& Action(const QObject& root, const std::string& item) const;
    // What the rule of the row holding the item says for the last state applied, built or not.
    bool RuleAllows(const std::string& item) const;
    // Whether the row holding the item has its handler built.
    bool IsBuilt(const std::string& item) const;
    static bool Allows(EnableRule rule, const CommandState& state);

  private:
    const CommandRow* RowOf(const std::string& item) const;

    std::vector<CommandRow> rows_;
    CommandState last_;
};
