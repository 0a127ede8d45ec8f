// The editing commands of the main window that work on the editor's text without a dialog:
// cut, copy, paste, delete and select all, inserting the date or time, undo and redo. Cut, paste
// and delete leave template fields alone, whichever way they are reached: menus, tool buttons or
// the editor's keys.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <functional>

#include "text_engines/date_time_insert.h"

class MemoEdit;
class QKeyEvent;
class QWidget;

class ClipboardController {
  public:
    // One of the clipboard commands below.
    using Command = void (ClipboardController::*)();

    // What the area needs of the window around it.
    struct Window {
        // The window's control with the focus, which the clipboard commands act in only when
        // it is the editor.
        std::function<QWidget*()> activeControl;
        // The template check at the selection's start (strict): true refuses the edit, and
        // shows why.
        std::function<bool()> inTemplate;
        std::function<QDateTime()> now;
        QLocale locale;
    };

    ClipboardController(Window window, MemoEdit& memo);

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
    // False when the editor's check refused it.
    bool RemoveSelection();

    Window window_;
    MemoEdit& memo_;
};
