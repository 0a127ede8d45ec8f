// The editor's undo history and its modified mark. The text control counts its own undo
// commands, several to a paste (about two a paragraph); the limits count the user's steps
// instead, each what one Undo takes back. Whether the text is modified follows its changes
// alone: the text control would call it unmodified again after undoing back to where it was
// saved, or after its history was emptied.
#include <QTextDocument>
#include <algorithm>

#include "organizer/editor/memo_edit.h"

int MemoEdit::UndoSteps() const {
    const int undoable = document()->availableUndoSteps();
    return static_cast<int>(
        std::count_if(undoSteps_.begin(), undoSteps_.end(),
                      [undoable](const UndoStep& s) { return s.end <= undoable; }));
}

void MemoEdit::NoteUndoStep() {
    // A new step ends where the history now ends; the steps that were undone before it was
    // made can no longer be redone.
    const int count = document()->availableUndoSteps();
    std::erase_if(undoSteps_, [this](const UndoStep& s) { return s.end > seenUndoCount_; });
    undoSteps_.push_back({count, 0});
    seenUndoCount_ = count;
}

void MemoEdit::NoteChangeForUndo(int removed, int added) {
    const int count = document()->availableUndoSteps();
    // The step just made, or the one a typed character was folded into, holds the change;
    // an undo or a redo moves the count instead and makes no new step.
    if (count == seenUndoCount_ && !undoSteps_.empty() && undoSteps_.back().end == count) {
        if (stepChars_) {
            undoSteps_.back().chars += *stepChars_;
            stepChars_ = 0;
        } else {
            undoSteps_.back().chars += removed + added;
        }
    }
    seenUndoCount_ = count;
}

void MemoEdit::ForgetUndoneSteps() {
    const int count = document()->availableUndoSteps();
    std::erase_if(undoSteps_, [count](const UndoStep& s) { return s.end > count; });
    seenUndoCount_ = count;
}

void MemoEdit::LimitUndo() {
    if (!checkScopes_.empty()) return;
    qsizetype chars = 0;
    for (const UndoStep& step : undoSteps_) chars += step.chars;
    if (static_cast<int>(undoSteps_.size()) <= kUndoSteps && chars <= kUndoBytes) return;
    document()->clearUndoRedoStacks();
    undoSteps_.clear();
    seenUndoCount_ = 0;
    // The text control works out its own mark from the history; the text is still changed.
    if (modified_) document()->setModified(true);
}

void MemoEdit::MarkModified() {
    if (modified_) return;
    modified_ = true;
    document()->setModified(true);
}

void MemoEdit::SetModified(bool modified) {
    modified_ = modified;
    document()->setModified(modified);
}
