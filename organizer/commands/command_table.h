// The main window's commands as one table: a row per command, from which the command's one
// QAction is made (caption, shortcut, enable rule, what it runs and the name of its handler),
// and a description of the menus, pop-ups and tool buttons that place those actions by name.
// Enabling sets each command's action once; every place follows its action.
#pragma once

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QAction;
class QMenu;
class QWidget;

// The property of a face or a tool button that names the command it runs.
inline constexpr char kCommandProperty[] = "command";
// The property of a command's action that holds its handler's name, e.g. "NewDocumentClick".
inline constexpr char kHandlerProperty[] = "handler";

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

// Each area builds its own rows (in its *_commands files) and the window joins them. The areas
// are made after the table, which gives them its actions and menus: an area's rows take the
// pointer that will hold the area, and reach it when they run.
struct CommandRow {
    const char* name;     // object name of the command's action, e.g. "NewDocument1"
    const char* handler;  // the name of what it runs, e.g. "NewDocumentClick"
    const char* caption;
    const char* shortcut = "";
    EnableRule rule = EnableRule::kAlways;
    std::function<void()> run;
    // A check item: its handler turns the check over, so the click's own turn is undone.
    bool checkable = false;
};

// One entry of a menu: a command's action; the same command under the place's own caption
// (a face: an item that runs the command and follows its action's state); a separator; or a
// submenu, given to the table or made by it with its caption.
struct MenuEntry {
    enum class Kind { kCommand, kFace, kSeparator, kSubmenu };
    Kind kind = Kind::kCommand;
    const char* name = nullptr;  // the command, or the submenu's object name
    const char* caption = nullptr;
    const char* face = nullptr;  // object name of a face
};

inline MenuEntry Item(const char* command) {
    return {MenuEntry::Kind::kCommand, command};
}
inline MenuEntry Face(const char* command, const char* face, const char* caption) {
    return {MenuEntry::Kind::kFace, command, caption, face};
}
inline MenuEntry Separator() {
    return {MenuEntry::Kind::kSeparator};
}
inline MenuEntry Submenu(const char* name, const char* caption = nullptr) {
    return {MenuEntry::Kind::kSubmenu, name, caption};
}

struct MenuLayout {
    const char* menu;  // object name of a menu given to the table, or of a pop-up it makes
    std::vector<MenuEntry> entries;
    // Runs each time the menu is about to show, as the commands run.
    std::function<void()> onOpen = {};
};

// A tool button that runs a command and is enabled with its action.
struct ButtonPlace {
    QAbstractButton* button;
    const char* command;
};

class CommandTable {
  public:
    // One action per row, owned by owner; commands run through guard.
    CommandTable(std::vector<CommandRow> rows, QWidget& owner,
                 std::function<void(const std::function<void()>&)> guard);
    ~CommandTable();

    // Fills the menus and binds the buttons. Menus that are not given are made as pop-ups of
    // the owner. Throws std::logic_error naming every entry that names no command and every
    // command placed nowhere, before anything is placed.
    void Place(const std::vector<MenuLayout>& menus, std::map<std::string, QMenu*> given,
               const std::vector<ButtonPlace>& buttons);
    // What Place would refuse: names of entries that name no command or menu, and of
    // commands that no menu or button places.
    std::vector<std::string> Problems(const std::vector<MenuLayout>& menus,
                                      const std::map<std::string, QMenu*>& given,
                                      const std::vector<ButtonPlace>& buttons) const;

    // The action of a command; throws std::logic_error for a name no row has.
    QAction& Action(const std::string& name) const;
    // A menu that Place filled; throws std::logic_error for any other name.
    QMenu& Menu(const std::string& name) const;
    const std::vector<CommandRow>& Rows() const { return rows_; }

    // Enables every command by its row's rule for this state; the window sets kOwn ones.
    void Apply(const CommandState& state);
    static bool Allows(EnableRule rule, const CommandState& state);

  private:
    std::vector<CommandRow> rows_;
    QWidget& owner_;
    std::map<std::string, QAction*> actions_;
    std::map<std::string, QMenu*> menus_;
    std::function<void(const std::function<void()>&)> guard_;
};
