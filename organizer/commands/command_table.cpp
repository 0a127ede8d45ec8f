/*
 * Turns a table of command rows into actions and places them in menus and on buttons. The
 * constructor makes one action for each row, Place checks the layouts and builds the menus from
 * them, and Apply sets the enabled states from a CommandState. Each action is the single source of
 * its command's state: menu faces and buttons follow its signals and trigger it in return. Place
 * has to come before Menu can find anything, while Action and Apply work as soon as the table is
 * constructed.
 */
#include "organizer/commands/command_table.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <set>
#include <stdexcept>

namespace {

using R = EnableRule;

// A place that shows its command under its own face follows the command's state and runs it.
void Follow(QAction& command, QAction& face) {
    // The state is copied once by hand because the signals report only later changes.
    face.setEnabled(command.isEnabled());
    face.setVisible(command.isVisible());
    QObject::connect(&command, &QAction::enabledChanged, &face, &QAction::setEnabled);
    // visibleChanged is connected through a lambda that reads the command's visibility, since the
    // signal does not carry the new value in every Qt version.
    QObject::connect(&command, &QAction::visibleChanged, &face,
                     [&command, &face] { face.setVisible(command.isVisible()); });
    QObject::connect(&face, &QAction::triggered, &command, [&command] { command.trigger(); });
}

}  // namespace

// The actions belong to the owner widget, but their slots use this table's guard, so the table
// must live for as long as they can be triggered.
CommandTable::CommandTable(std::vector<CommandRow> rows, QWidget& owner,
                           std::function<void(const std::function<void()>&)> guard)
    : rows_(std::move(rows)), owner_(owner), guard_(std::move(guard)) {
    for (const CommandRow& row : rows_) {
        // Without this check a second row of the same name would take the first one's place in the
        // map, and layouts could no longer reach the first action.
        if (actions_.contains(row.name)) {
            throw std::logic_error(std::string("Two commands named ") + row.name);
        }
        auto* action = new QAction(QString::fromUtf8(row.caption), &owner);
        action->setObjectName(row.name);
        action->setProperty(kHandlerProperty, QString::fromUtf8(row.handler));
        if (*row.shortcut != '\0') action->setShortcut(QKeySequence(QString(row.shortcut)));
        // The pop-ups show their items without the main menu's short cuts.
        action->setShortcutVisibleInContextMenu(false);
        action->setCheckable(row.checkable);
        QObject::connect(action, &QAction::triggered, &owner,
                         [this, action, checkable = row.checkable, run = row.run] {
                             // Qt flips the check before it emits triggered. Flipping it back lets
                             // the command find the state from before the click and change it
                             // itself: off, on by Qt, off here, then whatever run decides.
                             if (checkable) action->setChecked(!action->isChecked());
                             guard_(run);
                         });
        actions_[row.name] = action;
    }
}

CommandTable::~CommandTable() = default;

// Gathers all mismatches and changes nothing, so one message can list them together. A command
// counts as placed if a menu entry, a face or a button names it; a row named "Sort" that appears
// nowhere yields "unplaced Sort".
std::vector<std::string> CommandTable::Problems(const std::vector<MenuLayout>& menus,
                                                const std::map<std::string, QMenu*>& given,
                                                const std::vector<ButtonPlace>& buttons) const {
    std::vector<std::string> problems;
    std::set<std::string> placed;
    auto command = [&](const char* name) {
        if (actions_.contains(name)) {
            placed.insert(name);
        } else {
            problems.push_back(std::string("no command named ") + name);
        }
    };
    for (const MenuLayout& layout : menus) {
        for (const MenuEntry& entry : layout.entries) {
            if (entry.kind == MenuEntry::Kind::kCommand || entry.kind == MenuEntry::Kind::kFace) {
                command(entry.name);
            }
        }
    }
    for (const ButtonPlace& place : buttons) command(place.command);
    for (const CommandRow& row : rows_) {
        if (!placed.contains(row.name)) problems.push_back(std::string("unplaced ") + row.name);
    }
    // A submenu needs a caption unless it is one of the given menus.
    for (const MenuLayout& layout : menus) {
        for (const MenuEntry& entry : layout.entries) {
            if (entry.kind == MenuEntry::Kind::kSubmenu && entry.caption == nullptr &&
                !given.contains(entry.name)) {
                problems.push_back(std::string("no caption for ") + entry.name);
            }
        }
    }
    return problems;
}

void CommandTable::Place(const std::vector<MenuLayout>& menus, std::map<std::string, QMenu*> given,
                         const std::vector<ButtonPlace>& buttons) {
    // Checked before anything is built: a throw leaves the menus as they were, and the at()
    // lookups below are sure to find their commands.
    const std::vector<std::string> problems = Problems(menus, given, buttons);
    if (!problems.empty()) {
        std::string text = "The command table does not fit its places:";
        for (const std::string& problem : problems) text += " " + problem + ";";
        throw std::logic_error(text);
    }
    menus_ = std::move(given);
    // Submenus are made by the entry that holds them, with its caption.
    auto menuOf = [this](const char* name) -> QMenu& {
        // The reference reaches into the map, so a menu made here is stored under its name at
        // once. A layout and a submenu entry with the same name thus share one menu, whichever
        // comes first.
        QMenu*& menu = menus_[name];
        if (menu == nullptr) {
            menu = new QMenu(&owner_);
            menu->setObjectName(name);
        }
        return *menu;
    };
    for (const MenuLayout& layout : menus) {
        QMenu& menu = menuOf(layout.menu);
        for (const MenuEntry& entry : layout.entries) {
            switch (entry.kind) {
                case MenuEntry::Kind::kCommand:
                    // The command's own action goes into the menu, so its caption, check and state
                    // need no copying. A face is a separate action because its caption differs.
                    menu.addAction(actions_.at(entry.name));
                    break;
                case MenuEntry::Kind::kFace: {
                    QAction* face = menu.addAction(QString::fromUtf8(entry.caption));
                    face->setObjectName(entry.face);
                    face->setProperty(kCommandProperty, QString(entry.name));
                    Follow(*actions_.at(entry.name), *face);
                    break;
                }
                case MenuEntry::Kind::kSeparator:
                    menu.addSeparator();
                    break;
                case MenuEntry::Kind::kSubmenu: {
                    QMenu& sub = menuOf(entry.name);
                    // Without a caption the submenu is a given one and keeps the title it has.
                    if (entry.caption != nullptr) {
                        sub.setTitle(QString::fromUtf8(entry.caption));
                        // The action that opens the submenu needs a name of its own: for the menu
                        // "Recent" it is "RecentItem".
                        sub.menuAction()->setObjectName(QString(entry.name) + "Item");
                    }
                    menu.addMenu(&sub);
                    break;
                }
            }
        }
        if (layout.onOpen) {
            // aboutToShow comes just before the menu appears, so onOpen can still change its
            // entries.
            QObject::connect(&menu, &QMenu::aboutToShow, &owner_,
                             [this, open = layout.onOpen] { guard_(open); });
        }
    }
    for (const ButtonPlace& place : buttons) {
        QAction& command = *actions_.at(place.command);
        QAbstractButton& button = *place.button;
        button.setProperty(kCommandProperty, QString(place.command));
        // The button shows its own face and hint; what it runs and when it is enabled are
        // its command's.
        button.setEnabled(command.isEnabled());
        QObject::connect(&command, &QAction::enabledChanged, &button, &QAbstractButton::setEnabled);
        QObject::connect(&button, &QAbstractButton::clicked, &command,
                         [&command] { command.trigger(); });
    }
}

QAction& CommandTable::Action(const std::string& name) const {
    const auto found = actions_.find(name);
    if (found == actions_.end()) throw std::logic_error("no command named " + name);
    return *found->second;
}

QMenu& CommandTable::Menu(const std::string& name) const {
    // A given menu may be null if no layout used it, so a null entry is treated like a missing
    // one.
    const auto found = menus_.find(name);
    if (found == menus_.end() || found->second == nullptr) {
        throw std::logic_error("no menu named " + name);
    }
    return *found->second;
}

// Depends on its arguments alone. With two rows selected, kSeveralRows and kAnyRow hold and
// kOneRow does not; the editor rules ignore the rows.
bool CommandTable::Allows(EnableRule rule, const CommandState& s) {
    switch (rule) {
        case R::kOwn:
        case R::kAlways:
            return true;
        case R::kCategory:
            return s.category;
        case R::kOneRow:
            return s.rows == 1;
        case R::kSeveralRows:
            return s.rows > 1;
        case R::kAnyRow:
            return s.rows > 0;
        case R::kOneRowAndMail:
            return s.rows == 1 && s.mail;
        case R::kEditor:
            return s.editorEnabled;
        case R::kSelectionInActiveEditor:
            return s.textSelected && s.editorActive;
        case R::kSelection:
            return s.textSelected;
        case R::kClipboardInActiveEditor:
            return s.clipboardText && s.editorActive;
        case R::kClipboardInEditor:
            return s.clipboardText && s.editorEnabled;
        case R::kActiveEditor:
            return s.editorEnabled && s.editorActive;
    }
    // Reached only for a value that matches none of the cases; a new rule without a case would
    // leave its command disabled.
    return false;
}

void CommandTable::Apply(const CommandState& state) {
    for (const CommandRow& row : rows_) {
        // Commands with their own rule keep the state they have. For the others setEnabled emits
        // enabledChanged only on a real change, and that carries the state on to faces and
        // buttons.
        if (row.rule == R::kOwn) continue;
        actions_.at(row.name)->setEnabled(Allows(row.rule, state));
    }
}
