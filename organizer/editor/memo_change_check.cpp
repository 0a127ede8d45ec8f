// The owner's check of the editor's changes. The text control offers no say before it
// changes its text, and reports a change only afterwards, with where it began and how much it
// took out and put in. So every key, input method event, mouse paste, drop and command of the
// editor runs as a checked edit: the text round the place being edited is kept beforehand,
// each change is checked against it as it comes, and an edit with a refused change is taken
// back at its end by undoing its steps.
//
// The text control folds typed characters and single deletions into the step before them, so
// that one Undo takes back a typed word; such a step could not be undone alone. Those keys
// are therefore checked before they reach the text control, by the change they will make.
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "common/scope_exit.h"
#include "organizer/editor/memo_edit.h"
#include "organizer/editor/text_between.h"

namespace {

// Whether a document position is the end of a paragraph (or of the text).
bool AtParagraphEnd(const QTextDocument& document, int position) {
    return position >= document.characterCount() - 1 ||
           document.characterAt(position) == QChar::ParagraphSeparator;
}

}  // namespace

bool MemoEdit::CheckedEdit(const std::function<void()>& edit, std::optional<int> also) {
    // Also without a check, the kept text tells what a change really changed.
    const QTextCursor cursor = textCursor();
    CoverInSnapshot(also);
    checkScopes_.push_back(
        {document()->availableUndoSteps(), modified_, cursor.anchor(), cursor.position(), false});
    bool kept = true;
    {
        const common::ScopeExit close([&] {
            kept = CloseCheckScope();
            if (checkScopes_.empty()) {
                snapshot_.clear();
                snapshotFrom_ = -1;
                LimitUndo();
            }
        });
        edit();
    }
    return kept;
}

void MemoEdit::CoverInSnapshot(std::optional<int> also) {
    // The paragraphs of the selection and of `also`, with one more on either side: a key
    // may join a paragraph to the one before or after it.
    const QTextCursor cursor = textCursor();
    int from = cursor.selectionStart();
    int to = cursor.selectionEnd();
    if (also) {
        from = qMin(from, *also);
        to = qMax(to, *also);
    }
    QTextDocument& doc = *document();
    QTextBlock first = doc.findBlock(from);
    if (first.previous().isValid()) first = first.previous();
    QTextBlock last = doc.findBlock(to);
    if (last.next().isValid()) last = last.next();
    const int start = first.position();
    const int end = qMin(last.position() + last.length(), doc.characterCount() - 1);
    const bool covered =
        snapshotFrom_ >= 0 && snapshotFrom_ <= start && snapshotFrom_ + snapshot_.size() >= end;
    if (covered) return;
    // What is kept is always the present text, so taking a wider stretch now is the same as
    // having taken it at the start.
    if (snapshotFrom_ >= 0) {
        from = qMin(start, snapshotFrom_);
        to = qMax(end, snapshotFrom_ + static_cast<int>(snapshot_.size()));
    } else {
        from = start;
        to = end;
    }
    snapshotFrom_ = from;
    snapshot_ = TextBetween(doc, from, to);
}

void MemoEdit::UpdateSnapshot(int from, int removed, int added) {
    if (snapshotFrom_ < 0) return;
    const int end = snapshotFrom_ + static_cast<int>(snapshot_.size());
    if (from + removed <= snapshotFrom_) {
        snapshotFrom_ += added - removed;
    } else if (from >= snapshotFrom_ && from + removed <= end) {
        snapshot_.replace(from - snapshotFrom_, removed,
                          TextBetween(*document(), from, from + added));
    } else if (from < end) {
        // A change reaching out of the kept text: what it took out is not known.
        snapshot_.clear();
        snapshotFrom_ = -1;
    }
}

bool MemoEdit::Check(int from, QStringView removed, bool toParagraphEnd) {
    const QTextBlock block = document()->findBlock(from);
    const QString paragraph = block.text();
    TextChange change;
    change.from = from;
    change.before = QStringView(paragraph).left(from - block.position());
    change.removed = removed;
    change.removedToParagraphEnd = toParagraphEnd;
    return changeCheck_(change);
}

bool MemoEdit::ChangeAllowed(int from, int removed) {
    if (!changeCheck_ || uncheckedDepth_ > 0) return true;
    const QString taken = TextBetween(*document(), from, from + removed);
    return Check(from, taken, AtParagraphEnd(*document(), from + removed));
}

std::optional<MemoEdit::Change> MemoEdit::ChangeIn(int from, int removed, int added) const {
    // The text's last paragraph end is never changed; a reported stretch may include it.
    const int over = qMax(0, from + added - (document()->characterCount() - 1));
    removed = qMax(0, removed - over);
    added = qMax(0, added - over);
    const bool known = snapshotFrom_ >= 0 && from >= snapshotFrom_ &&
                       from + removed <= snapshotFrom_ + snapshot_.size();
    if (!known) {
        Change unknown{from, removed, added, 0, {}};
        if (removed == 0) unknown.taken = QString();
        return unknown;
    }
    const QStringView before = QStringView(snapshot_).mid(from - snapshotFrom_, removed);
    const QString now = TextBetween(*document(), from, from + added);
    const qsizetype shorter = qMin(before.size(), now.size());
    auto prefix = [&](qsizetype limit) {
        qsizetype n = 0;
        while (n < limit && before[n] == now[n]) ++n;
        return n;
    };
    auto suffix = [&](qsizetype limit) {
        qsizetype n = 0;
        while (n < limit && before[before.size() - 1 - n] == now[now.size() - 1 - n]) ++n;
        return n;
    };
    // The leftmost place the change can stand at, and the rightmost.
    const qsizetype tail = suffix(shorter);
    const qsizetype left = prefix(shorter - tail);
    const qsizetype right = prefix(shorter);
    Change change;
    change.from = from + static_cast<int>(left);
    change.removed = static_cast<int>(before.size() - left - tail);
    change.added = static_cast<int>(now.size() - left - tail);
    if (change.removed == 0 && change.added == 0) return std::nullopt;
    change.slide = static_cast<int>(qMax(qsizetype(0), right - left));
    // What was taken out at any of the places.
    change.taken = before.mid(left, change.removed + change.slide).toString();
    return change;
}

void MemoEdit::CheckChange(const Change& change) {
    if (checkScopes_.empty()) return;
    CheckScope& scope = checkScopes_.back();
    if (!changeCheck_ || uncheckedDepth_ > 0 || scope.refused) return;
    // Text taken out that was not kept cannot be looked at.
    if (!change.taken) {
        scope.refused = true;
        return;
    }
    // The text before the change is as it was; what follows it is what followed the part
    // taken out. A change whose place is open passes when it passes at one of its places.
    const QTextDocument& doc = *document();
    const int places = qMin(change.slide, 64) + 1;
    for (int k = 0; k < places; ++k) {
        const QStringView taken = QStringView(*change.taken).mid(k, change.removed);
        if (Check(change.from + k, taken, AtParagraphEnd(doc, change.from + k + change.added))) {
            return;
        }
    }
    scope.refused = true;
}

bool MemoEdit::CloseCheckScope() {
    const CheckScope scope = checkScopes_.back();
    checkScopes_.pop_back();
    if (!scope.refused) return true;
    QTextDocument& doc = *document();
    // Steps folded into one made before the edit cannot be undone alone; the keys that make
    // them are checked beforehand, so this is not reached by them.
    if (doc.availableUndoSteps() <= scope.undoAtStart) return true;
    {
        UncheckedEdits quiet(*this);
        while (doc.availableUndoSteps() > scope.undoAtStart) doc.undo();
        doc.clearUndoRedoStacks(QTextDocument::RedoStack);
    }
    ForgetUndoneSteps();
    const int last = doc.characterCount() - 1;
    QTextCursor cursor(&doc);
    cursor.setPosition(qBound(0, scope.anchor, last));
    cursor.setPosition(qBound(0, scope.position, last), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    SetModified(scope.modifiedAtStart);
    return false;
}

namespace {

bool IsTypedText(const QKeyEvent& event) {
    if (event.text().isEmpty()) return false;
    const Qt::KeyboardModifiers mods =
        event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    // AltGr arrives as Control and Alt on some keyboards and still types.
    if (mods != Qt::NoModifier && mods != (Qt::ControlModifier | Qt::AltModifier)) return false;
    const QChar first = event.text().front();
    return first.isPrint() || first == QLatin1Char('\t');
}

}  // namespace

bool MemoEdit::KeyChangeAllowed(const QKeyEvent& event) {
    if (!changeCheck_ || uncheckedDepth_ > 0) return true;
    const Qt::KeyboardModifiers mods =
        event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    QTextCursor cursor = textCursor();
    const int key = event.key();
    const bool typed = IsTypedText(event) ||
                       ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier);
    if (typed) {
        // Overwriting takes the next character out first, except at a paragraph's end.
        if (!cursor.hasSelection() && overwriteMode() && !cursor.atBlockEnd() && IsTypedText(event))
            cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    } else if (key == Qt::Key_Delete && mods == Qt::NoModifier) {
        if (!cursor.hasSelection())
            cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    } else if (key == Qt::Key_Backspace && mods == Qt::NoModifier) {
        if (!cursor.hasSelection())
            cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    } else {
        return true;
    }
    return ChangeAllowed(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart());
}

bool MemoEdit::InputChangeAllowed(const QInputMethodEvent& event) {
    if (!changeCheck_ || uncheckedDepth_ > 0) return true;
    if (event.commitString().isEmpty() && event.replacementLength() == 0) return true;
    const QTextCursor cursor = textCursor();
    int from = cursor.selectionStart();
    int to = cursor.selectionEnd();
    if (event.replacementLength() > 0 || event.replacementStart() != 0) {
        const int block = cursor.block().position();
        const int end = block + cursor.block().length() - 1;
        from = qBound(block, cursor.position() + event.replacementStart(), end);
        to = qBound(from, from + event.replacementLength(), end);
    }
    return ChangeAllowed(from, to - from);
}

void MemoEdit::KeepTextAfterDrag(int undoBefore, bool modifiedBefore) {
    QTextDocument& doc = *document();
    if (!draggedTextTaken_ || doc.availableUndoSteps() <= undoBefore) return;
    {
        UncheckedEdits quiet(*this);
        doc.undo();
        doc.clearUndoRedoStacks(QTextDocument::RedoStack);
    }
    ForgetUndoneSteps();
    SetModified(modifiedBefore);
}
