/*
 * Builds the table of undo, redo, clipboard and date commands for the menus, the editor's pop-up
 * and the tool bar. Each row pairs its caption, shortcut and enable rule with an action that calls
 * the clipboard controller. Two small helpers make the actions for the rows that differ only in
 * the controller method or the kind of stamp.
 */
#include "organizer/text_commands/clipboard_commands.h"

#include "organizer/text_commands/clipboard_controller.h"
#include "text_engines/date_time_insert.h"

std::vector<CommandRow> ClipboardCommands(const std::unique_ptr<ClipboardController>& clipboard) {
    using R = EnableRule;
    using CC = ClipboardController;
    using DT = text_engines::DateTimeInsert;
    // The actions refer to the caller's unique_ptr itself, not to the controller in it. Nothing is
    // dereferenced while the table is built, but the pointer must outlive the rows and be set
    // whenever an action runs.
    const auto& c = clipboard;
    // The command is captured by value because the parameter is gone once clip returns. The get()
    // is needed because unique_ptr has no ->* operator.
    auto clip = [&c](CC::Command command) { return [&c, command] { (c.get()->*command)(); }; };
    auto stamp = [&c](DT kind) { return [&c, kind] { c->InsertDateClick(kind); }; };
    // Cut1, CutPop and CutBtn all run Cut under different enable rules, and only Cut1 carries
    // Ctrl+X, so the key is not claimed twice.
    return {
        {"Undo1", "UndoClick", "&Undo", "Ctrl+Z", R::kAlways, [&c] { c->UndoClick(); }},
        {"UndoBtn", "UndoClick", "Undo", "", R::kOwn, [&c] { c->UndoClick(); }},
        {"Redo1", "RedoClick", "&Redo", "", R::kAlways, [&c] { c->RedoClick(); }},
        {"RedoBtn", "RedoClick", "Redo", "", R::kOwn, [&c] { c->RedoClick(); }},
        // The Edit menu's clipboard commands act in the focused text control; the editor's
        // pop-up acts in the editor; the tool bar's buttons are enabled by the editor.
        {"Cut1", "CutCopyPasteDelete", "Cu&t", "Ctrl+X", R::kSelectionInActiveEditor,
         clip(&CC::Cut)},
        {"Copy1", "CutCopyPasteDelete", "&Copy", "Ctrl+C", R::kSelectionInActiveEditor,
         clip(&CC::Copy)},
        {"Paste1", "CutCopyPasteDelete", "&Paste", "Ctrl+V", R::kClipboardInActiveEditor,
         clip(&CC::Paste)},
        {"Delete1", "CutCopyPasteDelete", "&Delete", "Ctrl+Del", R::kSelectionInActiveEditor,
         clip(&CC::Delete)},
        {"SelectAll1", "CutCopyPasteDelete", "Se&lect All", "Ctrl+A", R::kActiveEditor,
         clip(&CC::SelectAll)},
        {"CutPop", "CutCopyPasteDelete", "Cut", "", R::kSelection, clip(&CC::Cut)},
        {"CopyPop", "CutCopyPasteDelete", "Copy", "", R::kSelection, clip(&CC::Copy)},
        {"PastePop", "CutCopyPasteDelete", "Paste", "", R::kClipboardInEditor, clip(&CC::Paste)},
        {"DeletePop", "CutCopyPasteDelete", "Delete", "", R::kSelection, clip(&CC::Delete)},
        {"SelectAllPop", "CutCopyPasteDelete", "Select All", "", R::kEditor, clip(&CC::SelectAll)},
        {"CutBtn", "CutCopyPasteDelete", "Cut", "", R::kOwn, clip(&CC::Cut)},
        {"CopyBtn", "CutCopyPasteDelete", "Copy", "", R::kOwn, clip(&CC::Copy)},
        {"PasteBtn", "CutCopyPasteDelete", "Paste", "", R::kOwn, clip(&CC::Paste)},
        {"InsertDate1", "InsertDateClick", "&Insert Date", "Ctrl+Shift+D", R::kAlways,
         stamp(DT::kDate)},
        {"InsertTime1", "InsertDateClick", "Insert &Time", "Ctrl+Shift+T", R::kAlways,
         stamp(DT::kTime)},
        {"InsertDateTime1", "InsertDateClick", "Insert D&ate/Time", "", R::kAlways,
         stamp(DT::kDateAndTime)},
    };
}
