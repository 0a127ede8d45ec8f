/*
 * Turns the calls made by a highlightBlock() override into format ranges on a paragraph's layout,
 * and carries paragraph states forward through the document. An edit reaches ReformatBlocks
 * through ContentsChange, a requested pass through Rehighlight. Both go on block by block through
 * ReformatBlock, which prepares the index, runs the override and has ApplyFormats turn the index
 * into ranges. current_, formatOf_ and formats_ belong to the one paragraph being done, and
 * setFormat and the block state calls work on them.
 */
#include "desktop/paragraph_highlighter.h"

#include <QTextBlockUserData>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>

namespace desktop {
namespace {

// Above this many characters the per-character index of a pass is given back after the
// paragraph: a long paragraph's is not kept for the short ones after it.
constexpr std::size_t kKeptIndex = 1 << 16;
// The distinct formats kept for sharing; a highlighter's looks are a few dozen at most.
constexpr std::size_t kSharedFormats = 64;

// Compares position by position, so equal ranges in another order count as different; that costs a
// new layout but never keeps stale formats.
bool SameRanges(const QList<QTextLayout::FormatRange>& a,
                const QList<QTextLayout::FormatRange>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].start != b[i].start || a[i].length != b[i].length || a[i].format != b[i].format)
            return false;
    }
    return true;
}

}  // namespace

ParagraphHighlighter::ParagraphHighlighter(QObject* parent) : QObject(parent) {
    // Entry 0 is the empty format, which index 0 in formatOf_ refers to. Each later resize(1)
    // keeps it.
    formats_.emplace_back();
}

ParagraphHighlighter::ParagraphHighlighter(QTextDocument* document) : QObject(document) {
    formats_.emplace_back();
    setDocument(document);
}

ParagraphHighlighter::~ParagraphHighlighter() {
    // Takes the formats back from a document that outlives the highlighter. One being destroyed
    // has already left document_ null.
    setDocument(nullptr);
}

void ParagraphHighlighter::setDocument(QTextDocument* document) {
    if (document_) {
        // Disconnected before the formats are cleared, or marking the blocks dirty would come back
        // as edits and highlight them again.
        disconnect(document_, &QTextDocument::contentsChange, this,
                   &ParagraphHighlighter::ContentsChange);
        QTextCursor cursor(document_);
        cursor.beginEditBlock();
        for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
            if (block.layout()->formats().isEmpty()) continue;
            block.layout()->clearFormats();
            document_->markContentsDirty(block.position(), block.length());
        }
        cursor.endEditBlock();
    }
    document_ = document;
    if (document_) {
        connect(document_, &QTextDocument::contentsChange, this,
                &ParagraphHighlighter::ContentsChange);
        if (!document_->isEmpty()) {
            // Until the delayed pass runs, ContentsChange skips edits, since that pass covers the
            // whole document anyway.
            rehighlightPending_ = true;
            QTimer::singleShot(0, this, [this] { DelayedRehighlight(); });
        }
    }
}

void ParagraphHighlighter::rehighlight() {
    if (!document_) return;
    QTextCursor cursor(document_);
    Rehighlight(cursor, QTextCursor::End);
}

void ParagraphHighlighter::rehighlightBlock(const QTextBlock& block) {
    // ReformatBlocks finds paragraphs by position in document_, so a block of another document
    // would pick out an unrelated one.
    if (!document_ || !block.isValid() || block.document() != document_) return;
    const bool pending = rehighlightPending_;
    QTextCursor cursor(block);
    Rehighlight(cursor, QTextCursor::EndOfBlock);
    if (pending) rehighlightPending_ = true;
}

void ParagraphHighlighter::DelayedRehighlight() {
    // Two setDocument() calls before the event loop runs leave two timers; the first to fire
    // clears the flag and the second does nothing.
    if (!rehighlightPending_) return;
    rehighlightPending_ = false;
    rehighlight();
}

void ParagraphHighlighter::ContentsChange(int from, int removed, int added) {
    // The formats given during a pass change the document too; those are no edit.
    if (following_ && !inReformat_ && !rehighlightPending_) ReformatBlocks(from, removed, added);
}

void ParagraphHighlighter::Rehighlight(QTextCursor& cursor, QTextCursor::MoveOperation operation) {
    inReformat_ = true;
    cursor.beginEditBlock();
    // For a block at 10 with length 6, EndOfBlock moves the cursor to 15: `added` is 5, and
    // position 15 still lies in the same block.
    const int from = cursor.position();
    cursor.movePosition(operation);
    ReformatBlocks(from, 0, cursor.position() - from);
    // The change signal may come only when the edit block ends, so inReformat_ has to stay set
    // across this call.
    cursor.endEditBlock();
    inReformat_ = false;
}

void ParagraphHighlighter::ReformatBlocks(int from, int removed, int added) {
    QTextBlock block = document_->findBlock(from);
    if (!block.isValid()) return;
    // After a removal the lookup goes one character further. With "ab" followed by "cd", a
    // deletion at position 2 looks up position 3, so "cd" is done too.
    const QTextBlock last = document_->findBlock(from + added + (removed > 0 ? 1 : 0));
    const int end = last.isValid() ? last.position() + last.length() : document_->characterCount();
    // A paragraph that hands on another state than before changes the one after it.
    bool stateChanged = false;
    // Blocks before `end` are all done; beyond it the loop lives on state changes. If the states
    // were 0, 0, 0 and come out as 1, 1, 0, it stops after the third.
    while (block.isValid() && (block.position() < end || stateChanged)) {
        const int before = block.userState();
        ReformatBlock(block);
        stateChanged = block.userState() != before;
        block = block.next();
    }
}

void ParagraphHighlighter::ReformatBlock(const QTextBlock& block) {
    current_ = block;
    // The block's length counts its paragraph separator, which gets no entry.
    formatOf_.assign(static_cast<std::size_t>(std::max(0, block.length() - 1)), 0);
    formats_.resize(1);
    highlightBlock(block.text());
    ApplyFormats();
    current_ = QTextBlock();
    // Swapping with an empty vector frees the memory, which clear() would keep.
    if (formatOf_.capacity() > kKeptIndex) std::vector<int32_t>().swap(formatOf_);
    formats_.resize(1);
    if (formats_.capacity() > kKeptIndex) {
        std::vector<QTextCharFormat> kept(1);
        formats_.swap(kept);
    }
}

void ParagraphHighlighter::ApplyFormats() {
    QTextLayout* layout = current_.layout();
    const QList<QTextLayout::FormatRange> old = layout->formats();
    QList<QTextLayout::FormatRange> ranges;
    // Text being composed by an input method keeps its own formats, and moves the others.
    const int preeditStart = layout->preeditAreaPosition();
    const int preeditLength = static_cast<int>(layout->preeditAreaText().size());
    if (preeditLength != 0) {
        for (const QTextLayout::FormatRange& range : old) {
            // Only ranges wholly inside the composed text are carried over; the others are built
            // anew below.
            if (range.start >= preeditStart &&
                range.start + range.length <= preeditStart + preeditLength) {
                ranges.append(range);
            }
        }
    }
    const int size = static_cast<int>(formatOf_.size());
    // Setting A on characters 0-3, then B and again A on 2-3, leaves the indexes 1 1 3 3. Entries
    // 1 and 3 are equal, so one range of length 4 results.
    for (int i = 0; i < size;) {
        const int32_t index = formatOf_[i];
        int j = i + 1;
        while (j < size && formatOf_[j] == index) ++j;
        // Neighbouring runs set by different calls may carry the same format.
        while (j < size && formats_[formatOf_[j]] == formats_[index]) {
            const int32_t next = formatOf_[j];
            while (j < size && formatOf_[j] == next) ++j;
        }
        if (formats_[index] != QTextCharFormat()) {
            QTextLayout::FormatRange range;
            range.start = i;
            range.length = j - i;
            range.format = formats_[index];
            // The layout counts the composed text, formatOf_ does not. With 3 composed characters
            // at 5, a run at 7 moves to 10, and a run from 2 with length 4 grows to 7.
            if (preeditLength != 0) {
                if (range.start >= preeditStart) {
                    range.start += preeditLength;
                } else if (range.start + range.length >= preeditStart) {
                    range.length += preeditLength;
                }
            }
            ranges.append(range);
        }
        i = j;
    }
    if (SameRanges(ranges, old)) return;
    layout->setFormats(ranges);
    // The layout object does not announce new formats itself; this has the paragraph laid out and
    // painted again.
    document_->markContentsDirty(current_.position(), current_.length());
}

void ParagraphHighlighter::setFormat(int start, int count, const QTextCharFormat& format) {
    const int size = static_cast<int>(formatOf_.size());
    if (start < 0 || start >= size || count <= 0) return;
    // Clipped to the paragraph: with 10 characters, start 8 and count 5 set characters 8 and 9.
    const int end = std::min(start + count, size);
    // An empty format keeps index 0 and so erases what was set there before.
    int32_t index = 0;
    if (format != QTextCharFormat()) {
        // A format set again right after itself keeps its index: runs stay few.
        if (formats_.size() > 1 && formats_.back() == format) {
            index = static_cast<int32_t>(formats_.size() - 1);
        } else {
            formats_.push_back(Shared(format));
            index = static_cast<int32_t>(formats_.size() - 1);
        }
    }
    std::fill(formatOf_.begin() + start, formatOf_.begin() + end, index);
}

const QTextCharFormat& ParagraphHighlighter::Shared(const QTextCharFormat& format) {
    // Searched from the latest: a paragraph's runs take turns among a few looks.
    for (auto it = shared_.rbegin(); it != shared_.rend(); ++it) {
        if (*it == format) return *it;
    }
    // The entry added first goes, even if it was used lately, since a hit does not move an entry.
    // Adding or erasing here can invalidate references returned earlier, so callers copy the
    // format at once.
    if (shared_.size() >= kSharedFormats) shared_.erase(shared_.begin());
    shared_.push_back(format);
    return shared_.back();
}

QTextCharFormat ParagraphHighlighter::format(int position) const {
    if (position < 0 || position >= static_cast<int>(formatOf_.size())) return {};
    return formats_[formatOf_[position]];
}

int ParagraphHighlighter::previousBlockState() const {
    if (!current_.isValid()) return -1;
    const QTextBlock previous = current_.previous();
    // The first paragraph gets -1, the same value as a predecessor whose state was never set.
    return previous.isValid() ? previous.userState() : -1;
}

int ParagraphHighlighter::currentBlockState() const {
    return current_.isValid() ? current_.userState() : -1;
}

void ParagraphHighlighter::setCurrentBlockState(int state) {
    if (current_.isValid()) current_.setUserState(state);
}

void ParagraphHighlighter::setCurrentBlockUserData(QTextBlockUserData* data) {
    // The document takes ownership of `data`; with no current paragraph it is not handed over.
    if (current_.isValid()) current_.setUserData(data);
}

QTextBlockUserData* ParagraphHighlighter::currentBlockUserData() const {
    return current_.isValid() ? current_.userData() : nullptr;
}

}  // namespace desktop
