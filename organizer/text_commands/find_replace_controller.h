// Find, Find Next and Replace of the main window: the find and replace dialogs and the search
// and replacement they run on the editor's text.
#pragma once

#include <QString>
#include <functional>

#include "text_engines/text_search.h"

class QAction;
class QPlainTextEdit;
class QWidget;
class SearchDialog;

class FindReplaceController {
  public:
    // What the area needs of the window around it.
    struct Window {
        // A plain message box.
        std::function<void(const QString& text)> show;
        // The main window takes the focus back; the dialogs stay open.
        std::function<void()> activate;
    };

    // The dialogs are made as children of parent; findNext is the menu's Find Next item.
    FindReplaceController(Window window, QPlainTextEdit& editor, QWidget& parent,
                          QAction& findNext);

    void FindClick();
    void FindNextClick();
    void Replace1Click();

    // The dialogs' buttons.
    void FindDialogFind();
    void ReplaceDialog1Find();
    void ReplaceDialog1Replace(bool all);

    SearchDialog& FindDialog() { return *findDialog_; }
    SearchDialog& ReplaceDialog() { return *replaceDialog_; }

  private:
    // Whether there is a text to search for and an editor to search in.
    bool Usable(const QString& what) const;
    // Selects the next occurrence from the caret; false when there is none.
    bool Search(const QString& what, const text_engines::SearchOptions& options);

    Window window_;
    QPlainTextEdit& editor_;
    QAction& findNext_;
    SearchDialog* findDialog_;
    SearchDialog* replaceDialog_;
};
