// Find, Find Next and Replace of the main window: the find and replace dialogs and the search
// and replacement they run on the editor's text.
#pragma once

#include <QString>

#include "text_engines/text_search.h"

class QAction;
class QPlainTextEdit;
class QWidget;
class SearchDialog;
namespace platform {
class Application;
}

class FindReplaceController {
  public:
    // The dialogs are made as children of parent, the window that takes the focus back after
    // each search while they stay open; findNext is the menu's Find Next item. What is not
    // found, and what was replaced, is said in the application's plain message box.
    FindReplaceController(platform::Application& app, QPlainTextEdit& editor, QWidget& parent,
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

    void Show(const QString& text);

    platform::Application& app_;
    QPlainTextEdit& editor_;
    QWidget& parent_;
    QAction& findNext_;
    SearchDialog* findDialog_;
    SearchDialog* replaceDialog_;
};
