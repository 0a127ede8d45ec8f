/*
 * Runs searches and replacements on a plain copy of the editor's text in stored positions, then
 * brings the result back as a selection or a list of edits. The dialogs' signals and the menu
 * commands end in the same few methods: Usable decides whether to start, and Search or the replace
 * engine does the work. The wait cursor lives in an inner block there, so it is gone before a
 * message box opens. The window is activated last, after any message.
 */
#include "organizer/text_commands/find_replace_controller.h"

#include <QAction>
#include <QPlainTextEdit>
#include <optional>

#include "organizer/text_commands/editor_text.h"
#include "organizer/text_commands/search_dialog.h"
#include "platform/application.h"
#include "platform/wait_cursor.h"
#include "text_engines/search_messages.h"
#include "text_engines/text_replace.h"

FindReplaceController::FindReplaceController(platform::Application& app, QPlainTextEdit& editor,
                                             QWidget& parent, QAction& findNext)
    : app_(app),
      editor_(editor),
      parent_(parent),
      findNext_(findNext),
      findDialog_(new SearchDialog(SearchDialog::Kind::kFind, &parent)),
      replaceDialog_(new SearchDialog(SearchDialog::Kind::kReplace, &parent)) {
    // Wraps a step so that it runs inside platform::Guard when the signal arrives. The connections
    // end with the dialog, which belongs to parent, while the steps use this controller; it must
    // therefore exist for as long as a dialog can send a signal.
    auto guarded = [](auto step) { return [step] { platform::Guard(step); }; };
    QObject::connect(findDialog_, &SearchDialog::findNext, findDialog_,
                     guarded([this] { FindDialogFind(); }));
    QObject::connect(replaceDialog_, &SearchDialog::findNext, replaceDialog_,
                     guarded([this] { ReplaceDialog1Find(); }));
    QObject::connect(replaceDialog_, &SearchDialog::replace, replaceDialog_,
                     guarded([this] { ReplaceDialog1Replace(false); }));
    QObject::connect(replaceDialog_, &SearchDialog::replaceAll, replaceDialog_,
                     guarded([this] { ReplaceDialog1Replace(true); }));
}

void FindReplaceController::Show(const QString& text) {
    app_.messages().Show(text.toStdString());
}

// Presenting the dialog starts no search; that waits for its button.
void FindReplaceController::FindClick() {
    findDialog_->Present();
}

// Searches for the find dialog's text with its options, even while that dialog is hidden. A search
// made from the replace dialog does not change what is looked for here.
void FindReplaceController::FindNextClick() {
    // With nothing to search for yet, the dialog asks for it.
    if (!text_engines::CanSearch(findDialog_->FindText())) {
        FindClick();
        return;
    }
    FindDialogFind();
}

void FindReplaceController::Replace1Click() {
    replaceDialog_->Present();
}

bool FindReplaceController::Usable(const QString& what) const {
    // A disabled editor holds no open document that an edit could go to.
    return text_engines::CanSearch(what) && editor_.isEnabled();
}

bool FindReplaceController::Search(const QString& what,
                                   const text_engines::SearchOptions& options) {
    const QTextDocument& document = *editor_.document();
    const QString text = editor_text::StoredText(document);
    // The search starts at the caret end of the selection, not at its anchor. The caret must be
    // converted because the engine counts two positions for each paragraph end: at document
    // position 4 in the second paragraph it is 5 here.
    const int caret = editor_text::ToStored(document, editor_.textCursor().position());
    const auto found = text_engines::FindText(text, what, caret, options);
    if (!found) return false;
    // The direction is handed on because it decides how the match is selected, and the caret this
    // leaves is where the next search starts.
    editor_text::SetStoredSelection(editor_, text_engines::SelectFound(*found, options.down));
    editor_.ensureCursorVisible();
    return true;
}

void FindReplaceController::FindDialogFind() {
    if (!Usable(findDialog_->FindText())) return;
    editor_.setFocus();
    bool found = false;
    {
        platform::WaitCursor busy;
        found = Search(findDialog_->FindText(), findDialog_->Options());
    }
    if (!found) Show(text_engines::SearchNotFoundMessage());
    parent_.activateWindow();
    // Enabled after a search without a match as well; only a search that could not start leaves
    // the item as it was.
    findNext_.setEnabled(true);
}

void FindReplaceController::ReplaceDialog1Find() {
    if (!Usable(replaceDialog_->FindText())) return;
    bool found = false;
    {
        platform::WaitCursor busy;
        found = Search(replaceDialog_->FindText(), replaceDialog_->Options());
    }
    if (!found) Show(text_engines::SearchNotFoundMessage());
    parent_.activateWindow();
    // Unlike the find dialog, this one is hidden after its search, whether or not there was a
    // match.
    replaceDialog_->hide();
}

void FindReplaceController::ReplaceDialog1Replace(bool all) {
    const QString what = replaceDialog_->FindText();
    if (!Usable(what)) return;
    std::optional<QString> message;
    {
        platform::WaitCursor busy;
        const QString text = editor_text::StoredText(*editor_.document());
        // Text and selection are both read before any edit, so that the engine gets positions that
        // belong to the text it is given.
        const text_engines::Selection selection = editor_text::StoredSelection(editor_);
        const QString with = replaceDialog_->ReplaceText();
        const text_engines::SearchOptions options = replaceDialog_->Options();
        const text_engines::ReplaceResult result =
            all ? text_engines::ReplaceAll(text, selection, what, with, options)
                : text_engines::ReplaceOnce(text, selection, what, with, options);
        editor_text::ApplyEdits(editor_, result.edits);
        // Set after the edits, since the positions are converted against the document as it stands
        // at this moment.
        editor_text::SetStoredSelection(editor_, result.selection);
        editor_.ensureCursorVisible();
        message = result.message;
    }
    if (message) Show(*message);
    parent_.activateWindow();
}
