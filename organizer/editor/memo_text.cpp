// The editor's whole text in and out. A stored text ends its paragraphs with CR LF, or with
// a lone LF or CR where it came from elsewhere; the editor keeps each paragraph's own end,
// so that an edit elsewhere writes the others back as they were. The end is kept with the
// paragraph that follows it: a join of two paragraphs drops the end between them and the
// end after the second stays where it was. The characters a QTextDocument takes as
// paragraph or frame marks (U+2029, U+FDD0, U+FDD1) are kept by a stand-in that remembers
// which one it is, so they come out as they went in. Opening a text also finds
// how far its paragraphs surely take one display line each, in the same pass that turns its
// line ends into the editor's, so that counting display lines later starts after them.
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <cstring>

#include "common/scope_exit.h"
#include "common/text_decoding.h"
#include "organizer/editor/memo_edit.h"
#include "organizer/editor/memo_highlighter.h"
#include "organizer/editor/paragraph_ends.h"
#include "platform/document_text.h"

namespace {

using paragraph_ends::kLineEndProperty;
using paragraph_ends::kMarkProperty;
using paragraph_ends::kStandIn;

bool IsDocumentMark(char16_t c) {
    return c == QChar::ParagraphSeparator || c == 0xFDD0 || c == 0xFDD1;
}

// Paragraph ends, the document's marks and the surrogates; anything else is copied as it is.
bool NeedsALook(char16_t c) {
    return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c >= 0xD800;
}

const char* EndText(MemoEdit::LineEnd end) {
    switch (end) {
        case MemoEdit::LineEnd::Lf:
            return "\n";
        case MemoEdit::LineEnd::Cr:
            return "\r";
        default:
            return "\r\n";
    }
}

}  // namespace

std::string MemoEdit::Text() const {
    // Every character as it stands, a no-break space and a line separator (U+2028) too;
    // only paragraphs end lines.
    if (!marks_ && !mixedLineEnds_ && lineEnd_ == LineEnd::CrLf) {
        return platform::DocumentTextOf(*document());
    }
    if (!marks_ && !mixedLineEnds_) {
        QString raw = document()->toRawText();
        raw.replace(QChar(QChar::ParagraphSeparator), QString::fromLatin1(EndText(lineEnd_)));
        return raw.toStdString();
    }
    QString text;
    text.reserve(document()->characterCount() * 2);
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin()) {
            const QVariant own = block.blockFormat().property(kLineEndProperty);
            text += QString::fromLatin1(
                EndText(own.isValid() ? static_cast<LineEnd>(own.toInt()) : lineEnd_));
        }
        const QString blockText = block.text();
        if (!marks_ || !blockText.contains(QChar(kStandIn))) {
            text += blockText;
            continue;
        }
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            QString part = it.fragment().text();
            const QVariant mark = it.fragment().charFormat().property(kMarkProperty);
            if (mark.isValid()) part.replace(QChar(kStandIn), QChar(mark.toInt()));
            text += part;
        }
    }
    return text.toStdString();
}

MemoEdit::OpenedText MemoEdit::EditorText(QString text) const {
    // One pass: paragraph ends become LF, each remembered by its kind; characters outside
    // the basic plane are noted; and each paragraph's widest possible width is added up
    // until one may not fit on one display line.
    OpenedText opened;
    const std::array<qreal, 256>& advances = Advances();
    const qreal room = viewport()->width() - 2 * document()->documentMargin();
    std::array<int, 3> counts{};
    qreal bound = 0;
    bool boundKnown = true;
    int paragraph = 0;
    auto endParagraph = [&](LineEnd end, bool last) {
        if (opened.firstLong < 0 && !(boundKnown && bound * 1.02 + 4 <= room)) {
            opened.firstLong = paragraph;
        }
        if (!last) {
            opened.ends.push_back(end);
            ++counts[static_cast<int>(end)];
        }
        ++paragraph;
        bound = 0;
        boundKnown = true;
    };
    // Wider than this, a paragraph may take more than one display line.
    const qreal most = (room - 4) / 1.02;
    QChar* data = text.data();
    const qsizetype size = text.size();
    qsizetype out = 0;
    for (qsizetype i = 0; i < size;) {
        if (opened.firstLong >= 0) {
            // From the first paragraph that may wrap on, only paragraph ends, the marks and
            // what lies beyond the basic plane need a look: the rest moves along in runs.
            qsizetype run = i;
            while (run < size && !NeedsALook(data[run].unicode())) ++run;
            if (out != i) std::memmove(data + out, data + i, (run - i) * sizeof(QChar));
            out += run - i;
            i = run;
            if (i >= size) break;
        }
        const QChar c = data[i++];
        if (c == u'\r' || c == u'\n') {
            LineEnd end = c == u'\n' ? LineEnd::Lf : LineEnd::Cr;
            if (c == u'\r' && i < size && data[i] == u'\n') {
                end = LineEnd::CrLf;
                ++i;
            }
            data[out++] = u'\n';
            endParagraph(end, false);
            continue;
        }
        if (IsDocumentMark(c.unicode())) {
            opened.marks.emplace_back(static_cast<int>(out), c.unicode());
            data[out++] = QChar(kStandIn);
            continue;
        }
        data[out++] = c;
        if (opened.firstLong >= 0) {
            if (c.isHighSurrogate()) opened.surrogates = true;
            continue;
        }
        const char16_t u = c.unicode();
        if (u < advances.size() && advances[u] >= 0) {
            bound += advances[u];
            if (bound > most) opened.firstLong = paragraph;
        } else {
            boundKnown = false;
            opened.firstLong = paragraph;
            if (c.isHighSurrogate()) opened.surrogates = true;
        }
    }
    endParagraph(LineEnd::CrLf, true);
    text.truncate(out);
    opened.text = std::move(text);
    // The usual end is the commonest; the others are kept paragraph by paragraph.
    opened.lineEnd = LineEnd::CrLf;
    if (counts[1] > counts[0] && counts[1] >= counts[2]) opened.lineEnd = LineEnd::Lf;
    if (counts[2] > counts[0] && counts[2] > counts[1]) opened.lineEnd = LineEnd::Cr;
    return opened;
}

void MemoEdit::SetText(std::string_view text, Ends ends) {
    // A record written elsewhere may hold bytes that are not UTF-8: each keeps its letter.
    OpenedText opened = EditorText(common::TextFromBytes(text));
    if (ends == Ends::CrLf) {
        opened.ends.clear();
        opened.lineEnd = LineEnd::CrLf;
    }
    pending_.reset();
    maybeSurrogates_ = opened.surrogates;
    lineEnd_ = opened.lineEnd;
    mixedLineEnds_ = false;
    marks_ = false;
    // Only what is shown is highlighted now: a long text opens in the time its first page takes.
    {
        settingText_ = true;
        const common::ScopeExit reset([this] { settingText_ = false; });
        highlighter_->ReplaceText(
            [&] {
                // The plain-text layout remembers its widest paragraph, by width and number,
                // and measures every paragraph again when that one comes out narrower. It
                // keeps both from the text before, and numbers the last paragraph so when a
                // whole text is put in: an empty text laid out first brings the width down,
                // and the first paragraph laid out afterwards becomes the widest.
                clear();
                const QTextBlock empty = document()->firstBlock();
                empty.layout()->clearLayout();
                document()->documentLayout()->blockBoundingRect(empty);
                setPlainText(opened.text);
                KeepLineEnds(opened.ends);
                KeepMarks(opened.marks);
            },
            opened.text);
    }
    document()->documentLayout()->blockBoundingRect(document()->firstBlock());
    // The paragraphs before the first one that may wrap take one display line each, as they
    // have now; counting starts with that one.
    laidOutWidth_ = viewport()->width();
    laidOutFont_ = document()->defaultFont();
    laidOutBlocks_ = document()->blockCount();
    dirtyFrom_ = opened.firstLong >= 0 ? opened.firstLong : std::numeric_limits<int>::max();
    dirtyTo_ = opened.firstLong >= 0 ? std::numeric_limits<int>::max() : -1;
    undoSteps_.clear();
    seenUndoCount_ = document()->availableUndoSteps();
    SetModified(false);
}

void MemoEdit::KeepLineEnds(const std::vector<LineEnd>& ends) {
    std::vector<int> others;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        if (ends[i] != lineEnd_) others.push_back(static_cast<int>(i));
    }
    if (others.empty()) return;
    mixedLineEnds_ = true;
    // Kept in the paragraphs' formats, which follow their paragraphs through edits and
    // undo; setting them is no step of the undo history.
    document()->setUndoRedoEnabled(false);
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (int i : others) {
        cursor.setPosition(document()->findBlockByNumber(i + 1).position());
        QTextBlockFormat format = cursor.blockFormat();
        format.setProperty(kLineEndProperty, static_cast<int>(ends[static_cast<std::size_t>(i)]));
        cursor.setBlockFormat(format);
    }
    cursor.endEditBlock();
    document()->setUndoRedoEnabled(true);
}

void MemoEdit::KeepMarks(const std::vector<std::pair<int, char16_t>>& marks) {
    if (marks.empty()) return;
    marks_ = true;
    document()->setUndoRedoEnabled(false);
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (const auto& [at, mark] : marks) {
        cursor.setPosition(at);
        cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setProperty(kMarkProperty, static_cast<int>(mark));
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
    document()->setUndoRedoEnabled(true);
}

void MemoEdit::Clear() {
    pending_.reset();
    {
        settingText_ = true;
        const common::ScopeExit reset([this] { settingText_ = false; });
        clear();
    }
    lineEnd_ = LineEnd::CrLf;
    mixedLineEnds_ = false;
    marks_ = false;
    undoSteps_.clear();
    seenUndoCount_ = document()->availableUndoSteps();
    SetModified(false);
}
