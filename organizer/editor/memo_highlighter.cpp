#include "organizer/editor/memo_highlighter.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

#include "common/scope_exit.h"

MemoHighlighter::MemoHighlighter(QTextDocument* document) : desktop::TURLHighlighter(document) {
    SetStartStopKeys([this](const QString& paragraph) { return KeySpots(paragraph); });
}

void MemoHighlighter::SetKeys(const std::vector<KeyLook>& keys) {
    looks_.clear();
    keys_.clear();
    for (const KeyLook& key : keys) {
        keys_.push_back(key.key);
        SpanLook look{key.key.context, key.cursor, {}};
        look.format.setForeground(key.foreground);
        looks_.push_back(std::move(look));
    }
}

void MemoHighlighter::SetStyleLook(const QColor& highlightText, const QColor& highlightBack,
                                   const QFont& altFont) {
    highlightText_ = highlightText;
    highlightBack_ = highlightBack;
    altFont_ = altFont;
}

text_engines::StyleSet MemoHighlighter::CarriedInto(const QTextBlock& block) {
    const QTextBlock before = block.previous();
    return before.isValid() ? text_engines::StyleFromBits(before.userState())
                            : text_engines::StyleSet{};
}

void MemoHighlighter::RestyleAll() {
    {
        deferring_ = true;
        const common::ScopeExit reset([this] { deferring_ = false; });
        rehighlight();
    }
    SizeMayHaveChanged();
}

void MemoHighlighter::SizeMayHaveChanged() {
    // Paragraphs are not laid out while their formats cannot be given; the editor works out
    // its scroll range again now that they can.
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    emit layout->documentSizeChanged(layout->documentSize());
}

void MemoHighlighter::ReplaceText(const std::function<void()>& replace, QStringView text) {
    const common::ScopeExit resized([this] { SizeMayHaveChanged(); });
    deferring_ = true;
    const common::ScopeExit reset([this] { deferring_ = false; });
    // The highlighter goes over every changed paragraph as the text changes; a new text's
    // paragraphs are kept from that and only noted here.
    QTextDocument* doc = document();
    SetFollowing(false);
    {
        const common::ScopeExit follow([this] { SetFollowing(true); });
        replace();
    }
    if (doc->characterCount() - 1 != text.size()) {
        rehighlight();
        return;
    }
    // The document holds the text character for character, one separator after each
    // paragraph.
    text_engines::StyleSet carried;
    qsizetype at = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const int length = block.length() - 1;
        carried = text_engines::StyleBefore(text.mid(at, length), length, carried);
        block.setUserState(text_engines::StyleBits(carried));
        at += length + 1;
    }
}

bool MemoHighlighter::Highlighted(const QTextBlock& block) {
    return desktop::HotSpotsOf(block) != nullptr;
}

void MemoHighlighter::Highlight(const QTextBlock& block) {
    // The styles carried in are already right, so this paragraph's end state stays as it is
    // and nothing after it is highlighted along.
    if (!deferring_ && !Highlighted(block)) rehighlightBlock(block);
}

std::vector<desktop::HotSpot> MemoHighlighter::KeySpots(const QString& paragraph) const {
    std::vector<desktop::HotSpot> spots;
    if (keys_.empty()) return spots;
    for (const text_engines::HotSpan& span : text_engines::FindKeySpans(paragraph, keys_)) {
        desktop::HotSpot spot;
        spot.span = {span.start, span.length};
        spot.context = span.context;
        for (const SpanLook& look : looks_) {
            if (look.context != span.context) continue;
            spot.cursor = look.cursor;
            spot.format = look.format;
            break;
        }
        spots.push_back(spot);
    }
    return spots;
}

const QTextCharFormat& MemoHighlighter::CodeFormat(QChar code) {
    const QFont font = document()->defaultFont();
    if (!measured_ || font != measuredFont_) {
        const QFontMetricsF metrics(font);
        for (char16_t c = 0; c < codeFormats_.size(); ++c) {
            QTextCharFormat format;
            format.setForeground(Qt::transparent);
            format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            format.setFontLetterSpacing(-metrics.horizontalAdvance(QChar(c)));
            codeFormats_[c] = format;
        }
        measuredFont_ = font;
        measured_ = true;
    }
    return codeFormats_[code.unicode() % codeFormats_.size()];
}

void MemoHighlighter::highlightBlock(const QString& text) {
    if (deferring_) {
        // No formats and no hot-spot list: the paragraph counts as not highlighted.
        const text_engines::StyleSet end = text_engines::StyleBefore(
            text, static_cast<int>(text.size()), text_engines::StyleFromBits(previousBlockState()));
        setCurrentBlockState(text_engines::StyleBits(end));
        setCurrentBlockUserData(nullptr);
        return;
    }
    desktop::TURLHighlighter::highlightBlock(text);

    text_engines::StyleSet end;
    std::vector<int> codes;
    const std::vector<text_engines::StyleSpan> spans = text_engines::StyleSpansOf(
        text, text_engines::StyleFromBits(previousBlockState()), &end, &codes);
    // A style run is laid over what the links and keys gave its characters, piece by piece
    // between the hot spots' edges, inside which the format is one.
    std::vector<int> edges;
    if (const auto* spots = desktop::HotSpotsOf(currentBlock())) {
        for (const desktop::HotSpot& spot : *spots) {
            edges.push_back(spot.span.start);
            edges.push_back(spot.span.start + spot.span.length);
        }
    }
    // Walked along with the runs, which come left to right: a paragraph may hold thousands
    // of both.
    std::sort(edges.begin(), edges.end());
    auto nextEdge = edges.begin();
    for (const text_engines::StyleSpan& span : spans) {
        const text_engines::StyleSet& s = span.styles;
        const int end = span.start + span.length;
        for (int from = span.start; from < end;) {
            while (nextEdge != edges.end() && *nextEdge <= from) ++nextEdge;
            const int to = nextEdge != edges.end() && *nextEdge < end ? *nextEdge : end;
            QTextCharFormat f = format(from);
            if (s.altFont) {
                f.setFontFamilies({altFont_.family()});
                if (altFont_.pointSizeF() > 0) f.setFontPointSize(altFont_.pointSizeF());
            }
            if (s.bold) f.setFontWeight(QFont::Bold);
            if (s.italic) f.setFontItalic(true);
            if (s.underline) f.setFontUnderline(true);
            if (s.highlight) {
                f.setForeground(highlightText_);
                f.setBackground(highlightBack_);
            }
            setFormat(from, to - from, f);
            from = to;
        }
    }
    for (int at : codes) setFormat(at, 1, CodeFormat(text.at(at)));
    setCurrentBlockState(text_engines::StyleBits(end));
}
