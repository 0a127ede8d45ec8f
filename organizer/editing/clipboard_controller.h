// The editing commands of the main window that work on the editor's text without a dialog:
// cut, copy, paste, delete and select all (one handler, the command picked by the sender's
// Tag), inserting the date or time, undo and redo. Cut, paste and delete leave template
// fields alone, whichever way they are reached: menus, tool buttons or the editor's keys.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <functional>

class MemoEdit;
class QKeyEvent;
class QWidget;

class ClipboardController {
  public:
    // The senders' Tags.
    enum Tag { kCut = 1, kCopy = 2, kPaste = 3, kDelete = 4, kSelectAll = 5 };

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

    void CutCopyPasteDelete(int tag);
    // 1 the date, 2 the time, 3 both, replacing the selection.
    void InsertDateClick(int tag);
    void UndoClick();
    void RedoClick();

    // The Tag of the clipboard command a key stands for (the Edit menu's short cuts and the
    // usual others: Shift+Del, Ctrl+Ins, Shift+Ins); 0 for any other key.
    static int TagOfKey(const QKeyEvent& event);
    // A key pressed in the editor: runs the command it stands for; true when it was one.
    bool EditorKey(const QKeyEvent& event);

  private:
    // False when the editor's check refused it.
    bool RemoveSelection();

    Window window_;
    MemoEdit& memo_;
};
