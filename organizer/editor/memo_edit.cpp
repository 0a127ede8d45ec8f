#include "organizer/editor/memo_edit.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPlainTextDocumentLayout>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWheelEvent>
#include <algorithm>
#include <limits>

#include "common/scope_exit.h"
#include "organizer/editor/caret_beyond_end.h"
#include "organizer/editor/memo_highlighter.h"
#include "organizer/editor/paragraph_ends.h"
#include "organizer/editor/text_between.h"
#include "text_engines/word_separators.h"

namespace {

// The plain-text layout, told of a change by the text it now holds. The layout takes a
// change's removed and added lengths together as the stretch it touched, so restyling one
// paragraph (removed and added are its length) or typing into it would reach into the next
// ones, lay them out again and repaint everything shown.
class ParagraphLayout : public QPlainTextDocumentLayout {
  public:
    // `style` gives a paragraph its formats before it is first laid out, and says whether it
    // may be laid out now: not while it is getting them, nor while formats cannot be given.
    ParagraphLayout(QTextDocument* document, std::function<bool(const QTextBlock&)> style)
        : QPlainTextDocumentLayout(document), style_(std::move(style)) {}

    // A paragraph is laid out with its formats from the first: laid out plain and then
    // styled, it could come out narrower than before, and the layout then measures every
    // other paragraph of the text to find the widest. Styling a paragraph asks for its box
    // before the formats are in place; it gets none then.
    QRectF blockBoundingRect(const QTextBlock& block) const override {
        if (block.isValid() && block.layout()->lineCount() == 0 && !style_(block)) {
            return QRectF();
        }
        return QPlainTextDocumentLayout::blockBoundingRect(block);
    }

  protected:
    void documentChanged(int from, int removed, int added) override {
        QTextDocument* doc = document();
        // Paragraphs taken out or put in show in the count; else, when the new text lies in
        // one paragraph, that paragraph is all that changed.
        const bool oneParagraph = doc->blockCount() == blockCount_ && added > 0 &&
                                  doc->findBlock(from) == doc->findBlock(from + added - 1);
        if (oneParagraph) removed = 0;
        blockCount_ = doc->blockCount();
        const QTextBlock block = doc->findBlock(from);
        if (oneParagraph && block.isValid()) {
            // The paragraph's lines are laid out again, with its formats, at the first look at
            // it: the caret kept in view, the paint, whatever asks first. A key is followed by
            // the paragraph's new formats, so laying it out here would do it twice (and the
            // plain layout measures the old height first, once more); laid out with formats
            // that no longer fit its text, a paragraph that was the widest could come out
            // narrower, and the layout then looks at every other paragraph. What is shown is
            // repainted once the edit is over: told at once, the view would ask for the
            // paragraph's lines in the middle of it, when it is the first one shown.
            if (block.layout()->lineCount() > 0) block.layout()->clearLayout();
            RepaintLater(block);
            return;
        }
        QPlainTextDocumentLayout::documentChanged(from, removed, added);
    }

  private:
    // Repaints the changed paragraph after the edit, or all that is shown when its line count
    // changed or several paragraphs changed meanwhile; a new line count tells the scroll
    // range as the paragraph is laid out.
    void RepaintLater(const QTextBlock& block) {
        if (repaint_) {
            if (repaint_->number != block.blockNumber()) repaint_->all = true;
            return;
        }
        repaint_ = Repaint{block.blockNumber(), block.lineCount(), false};
        QMetaObject::invokeMethod(
            this, [this] { RepaintNow(); }, Qt::QueuedConnection);
    }
    void RepaintNow() {
        if (!repaint_) return;
        const auto [number, lines, all] = *repaint_;
        repaint_.reset();
        QTextDocument* doc = document();
        const QTextBlock block = doc->findBlockByNumber(number);
        if (!all && block.isValid()) {
            blockBoundingRect(block);
            if (block.lineCount() == lines) {
                emit updateBlock(block);
                return;
            }
        }
        emit update(QRectF(0., -doc->documentMargin(), 1000000000., 1000000000.));
    }

    struct Repaint {
        int number = 0;
        int lines = 0;
        bool all = false;
    };
    std::optional<Repaint> repaint_;
    std::function<bool(const QTextBlock&)> style_;
    int blockCount_ = 1;
};

}  // namespace

MemoEdit::MemoEdit(QWidget* parent) : QPlainTextEdit(parent) {
    {
        QTextDocument* initial = document();
        auto* own = new QTextDocument(this);
        own->setDocumentLayout(new ParagraphLayout(own, [this](const QTextBlock& block) {
            if (highlighter_ == nullptr) return true;
            if (highlighting_ || highlighter_->Deferring()) return false;
            Highlight(block);
            return true;
        }));
        own->setDefaultTextOption(initial->defaultTextOption());
        own->setDefaultFont(initial->defaultFont());
        own->setDocumentMargin(initial->documentMargin());
        setDocument(own);
    }
    // Documents are line-based texts; tabs and long lines are the author's own layout.
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(false);
    setCursorWidth(kCaretWidth);
    // The scroll bar is always there, so that the width the text wraps at never changes
    // with the text's length.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    highlightText_ = palette().color(QPalette::HighlightedText);
    highlightBack_ = palette().color(QPalette::Highlight);
    // Whatever moves the caret, changes the text or scrolls, other than the stored positions
    // being applied, makes the editor's own positions the ones that count.
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { DropPending(); });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { DropPending(); });
    connect(document(), &QTextDocument::contentsChange, this, &MemoEdit::OnContentsChange);
    connect(document(), &QTextDocument::undoCommandAdded, this, [this] { NoteUndoStep(); });
    connect(document(), &QTextDocument::contentsChanged, this, [this] { LimitUndo(); });
    // The text control clears its own mark when an undo comes back to where the text was
    // saved; the mark follows the changes instead.
    connect(document(), &QTextDocument::modificationChanged, this, [this](bool modified) {
        if (modified != modified_) document()->setModified(modified_);
    });
    highlighter_ = new MemoHighlighter(document());
    highlighter_->SetStyleLook(highlightText_, highlightBack_, altFont_);
    beyond_ = new CaretBeyondEnd(*this, kCaretWidth);
    connect(beyond_, &CaretBeyondEnd::moved, this, &MemoEdit::selMoved);
    // A caret beyond a line's end stays there only until something else moves it.
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { beyond_->SetColumns(0); });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &MemoEdit::selMoved);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this,
            &MemoEdit::KeepShapesOfCaretParagraph);
    connect(this, &QPlainTextEdit::selectionChanged, this, &MemoEdit::selMoved);
}

void MemoEdit::KeepShapesOfCaretParagraph() {
    // Shorter paragraphs shape in no time; a kept one holds tens of bytes per character.
    constexpr int kLongParagraph = 16384;
    const QTextBlock block = textCursor().block();
    if (!shapesKept_.isNull()) {
        const QTextBlock kept = shapesKept_.block();
        if (kept.isValid() && kept != block) kept.layout()->setCacheEnabled(false);
    }
    shapesKept_ = QTextCursor();
    if (block.isValid() && block.length() > kLongParagraph) {
        block.layout()->setCacheEnabled(true);
        // Made from the paragraph, a cursor does not shape it to find its x.
        shapesKept_ = QTextCursor(block);
    }
}

void MemoEdit::OnContentsChange(int from, int removed, int added) {
    // A paragraph highlighted late is laid out again at once, and its text is the same.
    if (highlighting_) return;
    DropPending();
    beyond_->SetColumns(0);
    MarkChanged(from, added);
    // A new whole text has been looked at already, and is no change of the user's.
    if (settingText_) return;
    // The stretch reported may reach over text that only got new formats (an input method's
    // composing does that): only what differs is a change of the text.
    const std::optional<Change> change = ChangeIn(from, removed, added);
    if (change) {
        NoteChangeForUndo(change->removed, change->added);
        MarkModified();
        CheckChange(*change);
        // A drop inserts; only the text control takes text away after a drag it started.
        if (dragging_ && !movingDraggedText_ && change->removed > 0 && change->added == 0) {
            draggedTextTaken_ = true;
        }
    }
    UpdateSnapshot(from, removed, added);
    if (!change || maybeSurrogates_ || change->added == 0) return;
    const QString inserted =
        TextBetween(*document(), change->from, change->from + change->slide + change->added);
    maybeSurrogates_ =
        std::any_of(inserted.begin(), inserted.end(), [](QChar c) { return c.isHighSurrogate(); });
}

namespace {

// Characters of a text stretch: a pair of UTF-16 surrogates is one character.
int CharCount(const QString& text, int from, int to) {
    int count = 0;
    for (int i = qMax(0, from); i < to && i < text.size(); ++i) {
        if (!(text.at(i).isLowSurrogate() && i > from && text.at(i - 1).isHighSurrogate())) {
            ++count;
        }
    }
    return count;
}

// The UTF-16 index reached by going count characters from `from`, at most to `limit`.
int AdvanceChars(const QString& text, int from, int count, int limit) {
    int i = from;
    while (count > 0 && i < limit) {
        ++i;
        if (i < limit && text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate()) ++i;
        --count;
    }
    return qMin(i, limit);
}

// The display line within its block that holds a position of the block.
QTextLine LineAt(const QTextBlock& block, int positionInBlock) {
    QTextLayout* layout = block.layout();
    if (layout == nullptr || layout->lineCount() == 0) return QTextLine();
    return layout->lineForTextPosition(positionInBlock);
}

}  // namespace

void MemoEdit::LayOutAll() const {
    LayOutUntil(std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
}

void MemoEdit::LayOutUntil(int lastBlock, int lastLine) const {
    // A new width (the text wraps at the viewport's) or font lays out every paragraph again.
    const qreal width = viewport()->width();
    if (width != laidOutWidth_ || document()->defaultFont() != laidOutFont_) {
        dirtyFrom_ = 0;
        dirtyTo_ = std::numeric_limits<int>::max();
    }
    laidOutWidth_ = width;
    laidOutFont_ = document()->defaultFont();
    if (dirtyFrom_ > dirtyTo_) return;
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    // The room a line has: the viewport's width less the margins.
    const qreal room = width - 2 * document()->documentMargin();
    const std::array<qreal, 256>& advances = Advances();
    const int linesBefore = document()->lineCount();
    QTextBlock block = document()->findBlockByNumber(dirtyFrom_);
    // The paragraphs before one give its first display line, so they are counted in order;
    // those after the last one asked for can wait. Numbers and lines are counted along:
    // asking a paragraph for them walks the whole text's tree each time.
    int number = dirtyFrom_;
    int line = block.isValid() ? block.firstLineNumber() : 0;
    for (; block.isValid() && number <= dirtyTo_; block = block.next(), ++number) {
        if (number > lastBlock || line > lastLine) break;
        CountLines(block, advances, room);
        line += block.lineCount();
    }
    if (!block.isValid() || number > dirtyTo_) {
        dirtyFrom_ = std::numeric_limits<int>::max();
        dirtyTo_ = -1;
    } else {
        dirtyFrom_ = number;
    }
    // The scroll range follows the line counts only once it is told they changed.
    if (document()->lineCount() != linesBefore) {
        emit layout->documentSizeChanged(layout->documentSize());
    }
}

void MemoEdit::CountLines(const QTextBlock& block, const std::array<qreal, 256>& advances,
                          qreal room) const {
    const bool laidOut = block.layout() != nullptr && block.layout()->lineCount() > 0;
    if (laidOut && MemoHighlighter::Highlighted(block)) return;
    if (!laidOut) {
        // The sum of bounds of the characters' advances, with a little room for rounding and
        // kerning: below the line's room, the paragraph is one line whatever its styles.
        qreal bound = 0;
        bool known = true;
        const qreal most = (room - 4) / 1.02;
        for (QChar c : block.text()) {
            const char16_t u = c.unicode();
            if (u >= advances.size() || advances[u] < 0) {
                known = false;
                break;
            }
            bound += advances[u];
            if (bound > most) break;
        }
        if (known && bound * 1.02 + 4 <= room) {
            if (block.lineCount() != 1) QTextBlock(block).setLineCount(1);
            return;
        }
    }
    // Highlighting lays the paragraph out with its formats; asking for its geometry lays it
    // out when it already had them.
    Highlight(block);
    document()->documentLayout()->blockBoundingRect(block);
}

const std::array<qreal, 256>& MemoEdit::Advances() const {
    const QFont font = document()->defaultFont();
    if (advances_ && advancesFont_ == font && advancesAltFont_ == altFont_) return *advances_;
    // The fonts the highlighter may give a character: the editor's and the alternate font,
    // each plain, bold, italic and both.
    QFont alt = font;
    alt.setFamilies({altFont_.family()});
    if (altFont_.pointSizeF() > 0) alt.setPointSizeF(altFont_.pointSizeF());
    std::vector<QFontMetricsF> metrics;
    for (const QFont& base : {font, alt}) {
        for (bool bold : {false, true}) {
            for (bool italic : {false, true}) {
                QFont f = base;
                f.setBold(bold);
                f.setItalic(italic);
                metrics.emplace_back(f);
            }
        }
    }
    std::array<qreal, 256> advances{};
    for (char16_t u = 0; u < advances.size(); ++u) {
        const QString one(QChar{u});
        if (text_engines::IsStyleCode(QChar(u))) {
            advances[u] = qMax(qreal(0), metrics.front().horizontalAdvance(one));
        } else if (u < 0x20 || (u >= 0x7F && u < 0xA0)) {
            advances[u] = -1;
        } else {
            advances[u] = 0;
            for (const QFontMetricsF& m : metrics) {
                advances[u] = qMax(advances[u], m.horizontalAdvance(one));
            }
        }
    }
    advances_ = advances;
    advancesFont_ = font;
    advancesAltFont_ = altFont_;
    return *advances_;
}

void MemoEdit::Highlight(const QTextBlock& block) const {
    if (MemoHighlighter::Highlighted(block)) return;
    highlighting_ = true;
    styling_ = block;
    const common::ScopeExit reset([this] {
        highlighting_ = false;
        styling_ = QTextBlock();
    });
    highlighter_->Highlight(block);
}

void MemoEdit::HighlightShown() const {
    const qreal bottom = viewport()->height();
    QTextBlock block = firstVisibleBlock();
    if (!block.isValid()) return;
    Highlight(block);
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    for (; block.isValid() && top <= bottom; block = block.next()) {
        if (!block.isVisible()) continue;
        Highlight(block);
        // A paragraph that cannot be laid out now (its formats cannot be given yet) takes no
        // room: what follows it is not shown either.
        const qreal height = blockBoundingRect(block).height();
        if (height <= 0) break;
        top += height;
    }
}

void MemoEdit::PrepareShown() const {
    LayOutUntil(firstVisibleBlock().blockNumber(), std::numeric_limits<int>::max());
    HighlightShown();
}

std::vector<MemoEdit::ShownLine> MemoEdit::ShownLines() const {
    PrepareShown();
    std::vector<ShownLine> lines;
    const int bottom = viewport()->height();
    for (QTextBlock block = firstVisibleBlock(); block.isValid() && block.isVisible();
         block = block.next()) {
        const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
        if (box.top() > bottom) break;
        const QTextLayout* layout = block.layout();
        const int count = layout != nullptr ? layout->lineCount() : 0;
        // Every paragraph shown has been laid out above; one that is not lies below the view.
        if (count == 0) break;
        for (int i = 0; i < count; ++i) {
            const QTextLine line = layout->lineAt(i);
            const qreal y = box.top() + line.y();
            if (y > bottom) break;
            if (y + line.height() < 0) continue;
            lines.push_back({block.firstLineNumber() + i, static_cast<int>(y)});
        }
    }
    return lines;
}

void MemoEdit::MarkChanged(int from, int added) {
    const int first = document()->findBlock(from).blockNumber();
    QTextBlock lastBlock = document()->findBlock(from + added);
    if (!lastBlock.isValid()) lastBlock = document()->lastBlock();
    // Paragraphs added or taken away move the numbers of those after them: a range marked
    // before then then stands for other paragraphs, so everything after it counts.
    const bool renumbered = document()->blockCount() != laidOutBlocks_;
    laidOutBlocks_ = document()->blockCount();
    const bool pending = dirtyFrom_ <= dirtyTo_;
    dirtyFrom_ = qMax(0, qMin(dirtyFrom_, first));
    dirtyTo_ = (renumbered && pending) ? std::numeric_limits<int>::max()
                                       : qMax(dirtyTo_, lastBlock.blockNumber());
}

int MemoEdit::CaretDisplayLine() const {
    if (pending_ && pending_->caretLine) return *pending_->caretLine;
    LayOutUntil(textCursor().blockNumber(), std::numeric_limits<int>::max());
    QTextCursor cursor = textCursor();
    QTextBlock block = cursor.block();
    QTextLine line = LineAt(block, cursor.positionInBlock());
    return block.firstLineNumber() + (line.isValid() ? line.lineNumber() : 0);
}

int MemoEdit::CaretColumn() const {
    if (pending_ && pending_->caretColumn) return *pending_->caretColumn;
    LayOutUntil(textCursor().blockNumber(), std::numeric_limits<int>::max());
    QTextCursor cursor = textCursor();
    QTextBlock block = cursor.block();
    QTextLine line = LineAt(block, cursor.positionInBlock());
    const int start = line.isValid() ? line.textStart() : 0;
    return CharCount(block.text(), start, cursor.positionInBlock()) + beyond_->Columns();
}

int MemoEdit::TopDisplayLine() const {
    if (pending_ && pending_->topLine) return *pending_->topLine;
    LayOutUntil(firstVisibleBlock().blockNumber(), std::numeric_limits<int>::max());
    QTextBlock block = firstVisibleBlock();
    if (!block.isValid()) return 0;
    // The first visible block may be scrolled part of the way out at the top: the first line
    // shown is the first of its lines that does not begin above the viewport.
    const qreal blockTop = blockBoundingGeometry(block).translated(contentOffset()).top();
    int inBlock = 0;
    if (QTextLayout* layout = block.layout()) {
        for (int i = 0; i < layout->lineCount(); ++i) {
            if (blockTop + layout->lineAt(i).y() > -0.5) {
                inBlock = i;
                break;
            }
        }
    }
    return block.firstLineNumber() + inBlock;
}

int MemoEdit::OffsetOf(const QTextCursor& cursor) const {
    if (!maybeSurrogates_) {
        // One unit for each character, one for each paragraph's separator and one more for
        // the second character of its stored end.
        return cursor.position() + cursor.blockNumber();
    }
    int offset = 0;
    for (QTextBlock block = document()->begin(); block.isValid() && block != cursor.block();
         block = block.next()) {
        offset += CharCount(block.text(), 0, static_cast<int>(block.text().size())) + 2;
    }
    return offset + CharCount(cursor.block().text(), 0, cursor.positionInBlock());
}

std::pair<QTextBlock, int> MemoEdit::BlockOfDisplayLine(int line) const {
    LayOutUntil(std::numeric_limits<int>::max(), qMax(0, line));
    QTextBlock block = document()->findBlockByLineNumber(qMax(0, line));
    if (!block.isValid()) block = document()->lastBlock();
    const int count = qMax(1, block.lineCount());
    return {block, qBound(0, line - block.firstLineNumber(), count - 1)};
}

void MemoEdit::SetCaretDisplayLine(int line) {
    auto [block, inBlock] = BlockOfDisplayLine(line);
    int position = 0;
    if (QTextLayout* layout = block.layout(); layout != nullptr && layout->lineCount() > inBlock) {
        position = layout->lineAt(inBlock).textStart();
    }
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + position);
    setTextCursor(cursor);
}

void MemoEdit::SetCaretColumn(int column) {
    LayOutUntil(textCursor().blockNumber(), std::numeric_limits<int>::max());
    QTextCursor cursor = textCursor();
    QTextBlock block = cursor.block();
    int start = 0;
    int end = static_cast<int>(block.text().size());
    QTextLine line = LineAt(block, cursor.positionInBlock());
    if (line.isValid()) {
        start = line.textStart();
        end = start + line.textLength();
        // A wrapped line ends where the next one begins; only the block's last line may hold
        // the caret after its last character.
        if (line.lineNumber() < block.layout()->lineCount() - 1) end = qMax(start, end - 1);
    }
    const int at = AdvanceChars(block.text(), start, qMax(0, column), end);
    cursor.setPosition(block.position() + at);
    setTextCursor(cursor);
    // A column beyond the line's end was saved from a caret standing there: it goes back
    // there, as far as the width the text wraps at allows.
    const int beyond = qMax(0, column) - CharCount(block.text(), start, at);
    if (beyond > 0) {
        beyond_->SetColumns(
            beyond_->ColumnsTo(cursor, cursorRect(cursor).x() + beyond * beyond_->BlankWidth()));
    }
}

void MemoEdit::SetTopDisplayLine(int line) {
    // The lines shown from there on are counted too, so that the scroll range holds them.
    const int shown = viewport()->height() / qMax(1, fontMetrics().lineSpacing()) + 1;
    LayOutUntil(std::numeric_limits<int>::max(), qMax(0, line) + shown);
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    emit layout->documentSizeChanged(layout->documentSize());
    verticalScrollBar()->setValue(qMax(0, line));
}

void MemoEdit::SetCaretOffset(int offset) {
    int left = qMax(0, offset);
    QTextBlock block = document()->begin();
    while (block.isValid()) {
        const int chars = CharCount(block.text(), 0, static_cast<int>(block.text().size()));
        if (left <= chars || !block.next().isValid()) {
            const int at =
                AdvanceChars(block.text(), 0, left, static_cast<int>(block.text().size()));
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + at);
            setTextCursor(cursor);
            return;
        }
        // An offset inside a paragraph end puts the caret at the start of the next paragraph.
        left = qMax(0, left - chars - 2);
        block = block.next();
    }
}

void MemoEdit::RestorePositions(const Positions& positions) {
    pending_ = positions;
    ApplyPending();
}

void MemoEdit::ApplyPending() {
    if (!pending_) return;
    const Positions positions = *pending_;
    applying_ = true;
    if (positions.caretLine) SetCaretDisplayLine(*positions.caretLine);
    if (positions.caretColumn) SetCaretColumn(*positions.caretColumn);
    if (positions.topLine) SetTopDisplayLine(*positions.topLine);
    ensureCursorVisible();
    applying_ = false;
}

void MemoEdit::DropPending() {
    if (!applying_) pending_.reset();
}

void MemoEdit::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    ApplyPending();
}

void MemoEdit::showEvent(QShowEvent* event) {
    QPlainTextEdit::showEvent(event);
    ApplyPending();
}

namespace {

// The bookmark number of a key: a digit key of the keyboard's top row, whatever character
// the layout gives it with Shift ("#" on a US keyboard, "§" on a German one, the digit itself
// on a French one, where the key alone gives another character). The X server numbers those
// keys 10 ("1") to 19 ("0") whatever the layout; without that number the key's digit, or the
// digit under a US keyboard's shifted character, tells.
std::optional<int> BookmarkDigit(const QKeyEvent& event) {
    constexpr quint32 kKeyOne = 10;
    constexpr quint32 kKeyZero = 19;
    const quint32 code = event.nativeScanCode();
    if (code >= kKeyOne && code <= kKeyZero) return static_cast<int>((code - kKeyOne + 1) % 10);
    const int key = event.key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key - Qt::Key_0;
    static constexpr int kShifted[] = {Qt::Key_ParenRight,  Qt::Key_Exclam,    Qt::Key_At,
                                       Qt::Key_NumberSign,  Qt::Key_Dollar,    Qt::Key_Percent,
                                       Qt::Key_AsciiCircum, Qt::Key_Ampersand, Qt::Key_Asterisk,
                                       Qt::Key_ParenLeft};
    for (int n = 0; n < 10; ++n) {
        if (kShifted[n] == key) return n;
    }
    return std::nullopt;
}

// A key that types its text (a tab among them) rather than running a command.
bool IsTyped(const QKeyEvent& event) {
    if (event.text().isEmpty() || event.modifiers().testFlag(Qt::ControlModifier)) return false;
    const QChar first = event.text().front();
    return first.isPrint() || first == QLatin1Char('\t');
}

}  // namespace

void MemoEdit::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        mods == Qt::ShiftModifier) {
        // Shift+Enter ends the paragraph, as Enter does, instead of putting in a U+2028.
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                        event->text(), event->isAutoRepeat(), event->count());
        keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    DropPending();
    CheckedEdit([&] { KeyPress(event); });
}

void MemoEdit::KeyPress(QKeyEvent* event) {
    if (keyHook_ && keyHook_(*event)) return;
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const std::optional<int> digit = BookmarkDigit(*event);
    if (digit && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        // Ctrl+Shift+n toggles bookmark n on the caret's display line.
        const common::Bookmarks before = bookmarks_;
        ToggleBookmark(CaretDisplayLine(), *digit);
        if (bookmarks_ != before) {
            SetModified(true);
            viewport()->update();
        }
        return;
    }
    if (digit && mods == Qt::ControlModifier) {
        // Ctrl+n goes to bookmark n.
        if (const auto& line = bookmarks_[static_cast<std::size_t>(*digit)]) {
            SetCaretDisplayLine(*line);
            ensureCursorVisible();
        }
        return;
    }
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        UncheckedEdits undo(*this);
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    if (beyond_->Key(*event)) return;
    if (OwnKey(event)) return;
    if (!ClipboardKeyAllowed(event)) return;
    if (!KeyChangeAllowed(*event)) return;
    if (beyond_->Columns() > 0 && IsTyped(*event)) {
        // What is typed beyond a line's end comes after the blanks up to it, in one undo step.
        QTextCursor step(document());
        step.beginEditBlock();
        beyond_->Fill();
        QPlainTextEdit::keyPressEvent(event);
        step.endEditBlock();
        return;
    }
    const bool splits = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                        mods == Qt::NoModifier && !isReadOnly();
    const int blocks = document()->blockCount();
    QPlainTextEdit::keyPressEvent(event);
    if (splits && mixedLineEnds_ && document()->blockCount() > blocks) {
        paragraph_ends::KeepEndOfSplitParagraph(textCursor().block());
    }
    KeepCaretShown();
}

void MemoEdit::KeepCaretShown() {
    // Paragraphs are styled when first shown, and a styled paragraph can take more lines than
    // the plain one the scroll was worked out by: style what is now shown and scroll again,
    // until the caret stays in view.
    for (int pass = 0; pass < 3; ++pass) {
        HighlightShown();
        const QRect caret = cursorRect();
        if (caret.top() >= 0 && caret.bottom() <= viewport()->height()) return;
        ensureCursorVisible();
    }
}

void MemoEdit::inputMethodEvent(QInputMethodEvent* event) {
    CheckedEdit([&] {
        // Text composed by an input method is typed as much as a key's text is.
        if (keyHook_ && !event->commitString().isEmpty()) {
            QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, event->commitString());
            if (keyHook_(typed)) {
                event->accept();
                return;
            }
        }
        if (!InputChangeAllowed(*event)) {
            event->accept();
            return;
        }
        QPlainTextEdit::inputMethodEvent(event);
    });
}

bool MemoEdit::OwnKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
        SetOverwrite(!Overwrite());
        return true;
    }
    if (mods != Qt::ControlModifier) return false;
    switch (event->key()) {
        case Qt::Key_B:
            ToggleStyle(text_engines::kBoldCode);
            return true;
        case Qt::Key_I:
            ToggleStyle(text_engines::kItalicCode);
            return true;
        case Qt::Key_U:
            ToggleStyle(text_engines::kUnderlineCode);
            return true;
        case Qt::Key_H:
            ToggleStyle(text_engines::kHighlightCode);
            return true;
        case Qt::Key_F:
            // Reached only while no menu command takes the key.
            ToggleStyle(text_engines::kAltFontCode);
            return true;
        case Qt::Key_P:
            // A page break is a paragraph of its own holding 0x10.
            InsertText(QStringLiteral("\n") + QChar(0x10) + QStringLiteral("\n"));
            return true;
        case Qt::Key_T:
            InsertText(QStringLiteral("\t"));
            return true;
        default:
            return false;
    }
}

bool MemoEdit::ClipboardKeyAllowed(QKeyEvent* event) const {
    if (event == QKeySequence::Cut) return EditAllowed(EditKind::Cut);
    if (event == QKeySequence::Copy) return EditAllowed(EditKind::Copy);
    if (event == QKeySequence::Paste) return EditAllowed(EditKind::Paste);
    if (event == QKeySequence::Delete && textCursor().hasSelection())
        return EditAllowed(EditKind::Delete);
    return true;
}

namespace {
constexpr char kOwnDragFormat[] = "application/x-corrim-editor-selection";
}

bool MemoEdit::IsOwnDrag(const QMimeData& data) {
    return data.hasFormat(kOwnDragFormat);
}

QMimeData* MemoEdit::createMimeDataFromSelection() const {
    QMimeData* data = QPlainTextEdit::createMimeDataFromSelection();
    data->setData(kOwnDragFormat, QByteArray());
    // A drag's data is made here as it starts; the selection is kept, as the caret follows
    // the drag afterwards. The cursor keeps to its text through edits made meanwhile.
    dragData_ = data;
    dragSource_ = textCursor();
    dragging_ = true;
    return data;
}

bool MemoEdit::MoveDraggedText(const QMimeData& data) {
    if (dragData_ != &data || !dragSource_.hasSelection()) return false;
    QTextCursor source = dragSource_;
    dragData_ = nullptr;
    QTextCursor at = textCursor();
    at.clearSelection();
    // Dropped onto itself, the text stays where it is.
    if (at.position() >= source.selectionStart() && at.position() <= source.selectionEnd()) {
        return true;
    }
    // Taking the text away is a cut where it was, which passes the cut check there; the
    // caret goes back to the drop point afterwards, whatever the answer.
    setTextCursor(source);
    const bool cutAllowed = EditAllowed(EditKind::Cut);
    setTextCursor(at);
    if (!cutAllowed) return true;
    QString text = source.selectedText();
    text.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
    movingDraggedText_ = true;
    const common::ScopeExit moved([this] { movingDraggedText_ = false; });
    CheckedEdit(
        [&] {
            QTextCursor step(document());
            step.beginEditBlock();
            beyond_->Fill();
            at = textCursor();
            source.removeSelectedText();
            at.insertText(text);
            step.endEditBlock();
            setTextCursor(at);
        },
        source.selectionStart());
    return true;
}

QTextCursor MemoEdit::CharacterAt(const QPoint& at) const {
    HighlightShown();
    QTextCursor cursor = cursorForPosition(at);
    // The nearest position lies after the character under the point when the point is on
    // that character's right half.
    if (cursor.positionInBlock() > 0 && cursorRect(cursor).left() > at.x()) {
        cursor.movePosition(QTextCursor::PreviousCharacter);
    }
    return cursor;
}

namespace {

// The hot spot on the character under the cursor, if the cursor stands on one.
std::optional<desktop::HotSpot> SpotUnder(const QTextCursor& cursor) {
    const QTextBlock block = cursor.block();
    if (cursor.positionInBlock() >= block.length() - 1) return std::nullopt;
    return desktop::HotSpotAt(block, cursor.positionInBlock());
}

}  // namespace

void MemoEdit::mousePressEvent(QMouseEvent* event) {
    DropPending();
    beyond_->ForgetGoal();
    pressedCharacter_.reset();
    if (event->button() == Qt::LeftButton) {
        pressedCharacter_ = CharacterAt(event->position().toPoint()).position();
    }
    if (event->button() == Qt::MiddleButton) {
        // Pasting the selection of the desktop at the click passes the paste check there.
        setTextCursor(cursorForPosition(event->position().toPoint()));
        if (!EditAllowed(EditKind::Paste)) return;
    }
    CheckedEdit([&] { QPlainTextEdit::mousePressEvent(event); });
    // A plain click beyond the end of a paragraph puts the caret there.
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier &&
        !textCursor().hasSelection()) {
        beyond_->FollowClick(event->position().toPoint());
    }
}

void MemoEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    CheckedEdit([&] { QPlainTextEdit::mouseDoubleClickEvent(event); });
    if (event->button() != Qt::LeftButton) return;
    // A word runs between the editor's separators and the paragraph's ends, whatever else
    // it holds ("a-b" is one word).
    QTextCursor cursor = CharacterAt(event->position().toPoint());
    const QString text = cursor.block().text();
    const int at = cursor.positionInBlock();
    if (at >= text.size() || text_engines::IsWordSeparator(text.at(at))) return;
    int start = at;
    int end = at;
    while (start > 0 && !text_engines::IsWordSeparator(text.at(start - 1))) --start;
    while (end < text.size() && !text_engines::IsWordSeparator(text.at(end))) ++end;
    const int base = cursor.block().position();
    cursor.setPosition(base + start);
    cursor.setPosition(base + end, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void MemoEdit::dropEvent(QDropEvent* event) {
    CheckedEdit([&] { QPlainTextEdit::dropEvent(event); });
}

void MemoEdit::paintEvent(QPaintEvent* event) {
    HighlightShown();
    QPlainTextEdit::paintEvent(event);
    QPainter painter(viewport());
    DrawEndOfTextMark(painter);
    beyond_->Draw(painter);
}

int MemoEdit::VirtualColumns() const {
    return beyond_->Columns();
}

void MemoEdit::PlaceCaretAt(const QPoint& at) {
    beyond_->PlaceCaretAt(at);
}

void MemoEdit::InsertText(const QString& text) {
    CheckedEdit([&] { InsertTextNow(text); });
}

void MemoEdit::InsertTextNow(const QString& text) {
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    beyond_->Fill();
    QTextCursor at = textCursor();
    at.insertText(text);
    cursor.endEditBlock();
    setTextCursor(at);
    ensureCursorVisible();
}

void MemoEdit::insertFromMimeData(const QMimeData* source) {
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    beyond_->Fill();
    QPlainTextEdit::insertFromMimeData(source);
    cursor.endEditBlock();
}

void MemoEdit::DrawEndOfTextMark(QPainter& painter) const {
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    const QRect line = cursorRect(end);
    if (!viewport()->rect().intersects(line)) return;
    // A small box just after the last character, in the middle of its line.
    const int side = qMax(3, line.height() / 4);
    painter.setPen(QPen(endOfTextMark_, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(line.x() + kCaretWidth + 1, line.center().y() - side / 2, side, side);
}

void MemoEdit::SetEndOfTextMarkColor(const QColor& color) {
    endOfTextMark_ = color;
    viewport()->update();
}

QColor MemoEdit::Inverse(const QColor& color) {
    const QColor rgb = color.toRgb();
    return QColor(255 - rgb.red(), 255 - rgb.green(), 255 - rgb.blue());
}

void MemoEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && !EditAllowed(EditKind::Paste)) return;
    CheckedEdit([&] { QPlainTextEdit::mouseReleaseEvent(event); });
    if (event->button() != Qt::LeftButton || !pressedCharacter_) return;
    const QTextCursor released = CharacterAt(event->position().toPoint());
    const bool sameCharacter = released.position() == *pressedCharacter_;
    pressedCharacter_.reset();
    if (!sameCharacter) return;
    if (auto spot = SpotUnder(released)) {
        const QString text = released.block().text().mid(spot->span.start, spot->span.length);
        emit hotSpotClicked(spot->context, text);
    }
}

void MemoEdit::mouseMoveEvent(QMouseEvent* event) {
    {
        // A drag of the selection starts and ends in here.
        const int undoBefore = document()->availableUndoSteps();
        const bool modifiedBefore = modified_;
        draggedTextTaken_ = false;
        const common::ScopeExit ended([this] { dragging_ = false; });
        QPlainTextEdit::mouseMoveEvent(event);
        if (dragging_) KeepTextAfterDrag(undoBefore, modifiedBefore);
    }
    if (event->buttons() != Qt::NoButton) return;
    const auto spot = SpotUnder(CharacterAt(event->position().toPoint()));
    viewport()->setCursor(spot ? spot->cursor : Qt::IBeamCursor);
}

void MemoEdit::wheelEvent(QWheelEvent* event) {
    DropPending();
    QPlainTextEdit::wheelEvent(event);
}

void MemoEdit::ToggleBookmark(int line, int number) {
    if (number < 0 || number >= static_cast<int>(bookmarks_.size())) return;
    auto& slot = bookmarks_[static_cast<std::size_t>(number)];
    if (slot == line) {
        slot.reset();
        return;
    }
    for (const auto& other : bookmarks_) {
        if (other == line) return;
    }
    slot = line;
}

QColor MemoEdit::TextColor() const {
    return palette().color(QPalette::Text);
}

void MemoEdit::SetTextColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

QColor MemoEdit::BackgroundColor() const {
    return palette().color(QPalette::Base);
}

void MemoEdit::SetBackgroundColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void MemoEdit::SetHighlightColors(const QColor& text, const QColor& back) {
    highlightText_ = text;
    highlightBack_ = back;
    highlighter_->SetStyleLook(highlightText_, highlightBack_, altFont_);
    highlighter_->RestyleAll();
    viewport()->update();
}

void MemoEdit::SetAltFont(const QFont& font) {
    altFont_ = font;
    highlighter_->SetStyleLook(highlightText_, highlightBack_, altFont_);
    highlighter_->RestyleAll();
    viewport()->update();
}

EditorLook MemoEdit::Look() const {
    return {font(),
            AltFont(),
            TextColor(),
            BackgroundColor(),
            HighlightTextColor(),
            HighlightBackColor()};
}

void MemoEdit::SetLook(const EditorLook& look) {
    setFont(look.font);
    SetTextColor(look.fontColor);
    SetBackgroundColor(look.windowColor);
    SetHighlightColors(look.highlightText, look.highlightBack);
    SetAltFont(look.altFont);
}

void MemoEdit::ToggleStyle(char16_t code) {
    CheckedEdit([&] { ToggleStyleNow(code); });
}

void MemoEdit::ToggleStyleNow(char16_t code) {
    QTextCursor step(document());
    step.beginEditBlock();
    beyond_->Fill();
    QTextCursor cursor = textCursor();
    const QString selected = cursor.selectedText();
    const int anchor = cursor.anchor();
    const int position = cursor.position();
    const int start = qMin(anchor, position);
    const QString codeText(QChar{code});
    cursor.insertText(codeText + selected + codeText);
    step.endEditBlock();
    if (selected.isEmpty()) {
        cursor.setPosition(start + 1);
    } else {
        const int end = start + static_cast<int>(selected.size()) + 2;
        // The new run stays selected in the direction it was selected in.
        cursor.setPosition(anchor <= position ? start : end);
        cursor.setPosition(anchor <= position ? end : start, QTextCursor::KeepAnchor);
    }
    setTextCursor(cursor);
}

text_engines::StyleSet MemoEdit::StyleAtCaret() const {
    const QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    return text_engines::StyleBefore(block.text(), cursor.positionInBlock(),
                                     MemoHighlighter::CarriedInto(block));
}

void MemoEdit::SetOverwrite(bool on) {
    if (on == overwriteMode()) return;
    setOverwriteMode(on);
    emit overwriteChanged(on);
}

void MemoEdit::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    // A pop-up menu, or the menu bar opened by its keys, takes the focus only for a moment:
    // opening a menu is no change of control. A box or dialog shown in front of the window
    // belongs to a command that is running (or to a save that has just failed), which has
    // saved what it needs.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::MenuBarFocusReason &&
        QApplication::activeModalWidget() == nullptr)
        emit exited();
}
