// The editing commands of the main window that work on the editor's text without a dialog:
// cut, copy, paste, delete and select all, inserting the date or time, undo and redo. Cut, paste
// and delete leave template fields alone, whichever way they are reached: menus, tool buttons or
// the editor's keys.
#pragma once

#include <QLocale>

#include "text_engines/date_time_insert.h"

class ActiveControlTracker;
class TextEditor;
class QKeyEvent;
namespace platform {
class Clock;
}

class ClipboardController {
  public:
    // One of the clipboard commands below.
    using Command = void (ClipboardController::*)();

    // The commands act in memo only while it is the window's active control; cut, paste and
    // delete pass the editor's own edit check (the template fields' rule), which shows why it
    // refuses. The date and time come from the clock, written as the locale writes them.
    ClipboardController(TextEditor& memo, const ActiveControlTracker& activeControl,
                        const platform::Clock& clock, QLocale locale);

    // The clipboard commands, which act only while the editor is the active control.
    void Cut();
    void Copy();
    void Paste();
    void Delete();
    void SelectAll();
    // The date, the time or both, replacing the selection.
    void InsertDateClick(text_engines::DateTimeInsert kind);
    void UndoClick();
    void RedoClick();

    // The clipboard command a key stands for (the Edit menu's short cuts and the usual
    // others: Shift+Del, Ctrl+Ins, Shift+Ins); none for any other key.
    static Command CommandOfKey(const QKeyEvent& event);
    // A key pressed in the editor: runs the command it stands for; true when it was one.
    bool EditorKey(const QKeyEvent& event);

  private:
    // The editor is the active control: the clipboard commands act only then.
    bool InEditor() const;

    TextEditor& memo_;
    const ActiveControlTracker& activeControl_;
    const platform::Clock& clock_;
    QLocale locale_;
};
