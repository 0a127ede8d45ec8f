// Templates of the main window: the documents under the top-level category "Templates" that
// a new document can start from (the tree pop-up's "Insert Template" menu), and the template
// fields of the editor, which typing, deleting, cutting and pasting leave alone and Tab
// walks through.
#pragma once

#include <QObject>
#include <optional>
#include <string>

#include "organizer/editor/text_editor.h"

class CategoryTreeState;
class QKeyEvent;
class QMenu;
namespace common {
class DocumentRepository;
}

class TemplatesController : public QObject {
    Q_OBJECT

  public:
    // templateMenu is the tree pop-up's "Insert Template" submenu; a new document goes into
    // the selected one of categories.
    TemplatesController(common::DocumentRepository& documents, TextEditor& memo,
                        QMenu& templateMenu, const CategoryTreeState& categories);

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
    // Positions as offsets count them: a paragraph end counts two.
    bool IsTemplateFieldAt(int offset) const;
    bool HasTemplateField() const;

    // A key pressed in the editor: true when it was refused or used for the Tab walk, so
    // that the editor does not see it.
    bool MemoPadKeyDown(QKeyEvent& event);

    // The editor's check of each change of its text, whatever makes it: no change may put
    // text into a field or take part of one away; a refused one shows "Read Only Template
    // Area".
    bool ChangeKeepsFields(const TextEditor::TextChange& change);

  signals:
    // A text for the status bar: why an edit was refused, or nothing.
    void statusChanged(const std::string& text);
    // The editor is about to hold another document: the open one is saved when modified.
    void replacingOpenDocument();
    // A new document of the current category is wanted from a template: under the template's
    // name made free, holding its text, stored at once and offered for renaming.
    void newDocumentFromTemplate(const std::string& templateName, const std::string& text);

  private:
    void TabWalk(bool backwards);

    common::DocumentRepository& documents_;
    TextEditor& memo_;
    QMenu& templateMenu_;
    const CategoryTreeState& categories_;
};
