// Templates of the main window: the documents under the top-level category "Templates" that
// a new document can start from (the tree pop-up's "Insert Template" menu), and the template
// fields of the editor, which typing, deleting, cutting and pasting leave alone and Tab
// walks through.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "organizer/editor/memo_edit.h"

class QKeyEvent;
class QMenu;
class QTextCursor;
namespace common {
class DocumentRepository;
}

class TemplatesController {
  public:
    // What the area needs of the window around it.
    struct Window {
        std::function<void(const std::string& text)> setStatus;
        // Whether the tree has a selected category, which a new document goes into.
        std::function<bool()> categorySelected;
        // Saves the open document when it was modified, before the editor is replaced.
        std::function<void()> saveOpenDocument;
        // The free name for a new document of the selected category.
        std::function<std::string(const std::string& name)> freeName;
        // Adds the document to the list of the selected category, opens it in the editor
        // with this text and stores it.
        std::function<void(const std::string& name, const std::string& text)> newDocument;
        // Asks the user for another name of the open document.
        std::function<void()> renameDocument;
    };

    // templateMenu is the tree pop-up's "Insert Template" submenu.
    TemplatesController(Window window, common::DocumentRepository& documents, MemoEdit& memo,
                        QMenu& templateMenu);

    // One item per template document, in key order, captioned with the document's name.
    void FillTemplateMenu();
    // A new document of the selected category from the template stored under templateKey,
    // under the template's name made free, stored at once and offered for renaming.
    void LoadTemplate(const std::string& templateKey);
    // The selection becomes a field: "[" + selection + "]".
    void MakeTemplateFieldClick();

    // Whether the caret (strictly: also right after a field's "]") lies in a field; shows
    // "Read Only Template Area" then, and empties the status otherwise.
    bool CheckIfInTemplate(bool strict);
    // The same for the selection start of another cursor of the editor.
    bool CheckIfInTemplate(const QTextCursor& cursor, bool strict);
    // Positions as offsets count them: a paragraph end counts two.
    bool IsTemplateFieldAt(int offset) const;
    bool HasTemplateField() const;

    // A key pressed in the editor: true when it was refused or used for the Tab walk, so
    // that the editor does not see it.
    bool MemoPadKeyDown(QKeyEvent& event);

    // The editor's check of each change of its text, whatever makes it: no change may put
    // text into a field or take part of one away; a refused one shows "Read Only Template
    // Area".
    bool ChangeKeepsFields(const MemoEdit::TextChange& change);

  private:
    void TabWalk(bool backwards);

    Window window_;
    common::DocumentRepository& documents_;
    MemoEdit& memo_;
    QMenu& templateMenu_;
};
