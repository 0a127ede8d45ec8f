/*
 * Carries out the editing commands as short sequences of calls on the text editor, passing text
 * through the system clipboard with its line ends converted on the way. A key enters through
 * EditorKey, which gets a member function pointer from CommandOfKey and calls it, so keys meet the
 * same checks as menu items. Cut, Paste and Delete ask the editor's edit check before they change
 * anything. Date insertion, undo and redo instead hold an UncheckedEdits object for the length of
 * their one edit.
 */
#include "organizer/text_commands/clipboard_controller.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>

#include "organizer/active_control_tracker.h"
#include "organizer/editor/text_editor.h"
#include "platform/clock.h"
#include "text_engines/date_time_insert.h"

namespace {

// The selection as plain text: paragraph ends become line feeds.
QString SelectionText(const TextEditor& memo) {
    QString text = memo.SelectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

// The clipboard's text with every kind of line end made one paragraph end.
QString ClipboardText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // An empty result covers both a missing clipboard object and content without text, such as a
    // picture; Paste then leaves the selection as it is.
    if (data == nullptr || !data->hasText()) return {};
    QString text = data->text();
    // The pairs must go first: were the single CR replaced before them, "a\r\nb" would become
    // "a\n\nb", one paragraph end too many.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

}  // namespace

ClipboardController::ClipboardController(TextEditor& memo,
                                         const ActiveControlTracker& activeControl,
                                         const platform::Clock& clock, QLocale locale)
    : memo_(memo), activeControl_(activeControl), clock_(clock), locale_(std::move(locale)) {}

bool ClipboardController::InEditor() const {
    return memo_.IsControl(activeControl_.Control());
}

void ClipboardController::Cut() {
    // The active control is tested first because EditAllowed shows its reason when it refuses, and
    // that must not appear while the user works in another control.
    if (!InEditor() || !memo_.EditAllowed(TextEditor::EditKind::Cut) || !memo_.HasSelection()) {
        return;
    }
    // On the clipboard only once it may be taken out of the text.
    const QString text = SelectionText(memo_);
    if (memo_.DeleteSelection()) QGuiApplication::clipboard()->setText(text);
}

void ClipboardController::Copy() {
    if (!InEditor() || !memo_.HasSelection()) return;
    QGuiApplication::clipboard()->setText(SelectionText(memo_));
}

void ClipboardController::Paste() {
    if (!InEditor() || !memo_.EditAllowed(TextEditor::EditKind::Paste)) return;
    const QString text = ClipboardText();
    if (!text.isEmpty()) memo_.InsertText(text);
}

void ClipboardController::Delete() {
    if (!InEditor() || !memo_.EditAllowed(TextEditor::EditKind::Delete)) return;
    memo_.DeleteSelection();
}

void ClipboardController::SelectAll() {
    if (InEditor()) memo_.SelectAll();
}

void ClipboardController::InsertDateClick(text_engines::DateTimeInsert kind) {
    // An editor without an open document takes no text.
    if (!memo_.Enabled()) return;
    // Allowed anywhere, inside a template field too.
    TextEditor::UncheckedEdits anywhere(memo_);
    memo_.InsertText(text_engines::DateTimeInsertText(kind, clock_.Now(), locale_));
}

void ClipboardController::UndoClick() {
    // Undo and redo only bring back text the user had.
    TextEditor::UncheckedEdits back(memo_);
    memo_.Undo();
}

void ClipboardController::RedoClick() {
    TextEditor::UncheckedEdits again(memo_);
    memo_.Redo();
}

// The standard keys are matched through Qt's platform bindings, so one row covers several
// combinations of the same command.
ClipboardController::Command ClipboardController::CommandOfKey(const QKeyEvent& event) {
    struct StandardKey {
        QKeySequence::StandardKey key;
        Command command;
    };
    static constexpr StandardKey kStandardKeys[] = {
        {QKeySequence::Cut, &ClipboardController::Cut},
        {QKeySequence::Copy, &ClipboardController::Copy},
        {QKeySequence::Paste, &ClipboardController::Paste},
        {QKeySequence::SelectAll, &ClipboardController::SelectAll},
    };
    for (const StandardKey& row : kStandardKeys) {
        if (event.matches(row.key)) return row.command;
    }
    // Del on the numeric keypad carries an extra modifier, which is dropped so that Ctrl+Del
    // counts from there too. The rest must be exactly Ctrl: plain Del gives no command.
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_Delete && mods == Qt::ControlModifier) {
        return &ClipboardController::Delete;
    }
    return nullptr;
}

bool ClipboardController::EditorKey(const QKeyEvent& event) {
    const Command command = CommandOfKey(event);
    if (command == nullptr) return false;
    (this->*command)();
    // True even when the command refused or had nothing to do: the result tells what the key stood
    // for, not whether the text changed.
    return true;
}
