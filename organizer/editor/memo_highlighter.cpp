#include "organizer/editor/memo_highlighter.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>

MemoHighlighter::MemoHighlighter(QTextDocument* document) : desktop::TURLHighlighter(document) {
    SetStartStopKeys([this](const QString& paragraph) { return KeySpots(paragraph); });
}

void MemoHighlighter::SetKeys(std::vector<KeyLook> keys) {
    looks_ = std::move(keys);
    keys_.clear();
    for (const KeyLook& look : looks_) keys_.push_back(look.key);
}

void MemoHighlighter::SetStyleLook(const QColor& highlightText, const QColor& highlightBack,
                                   const QFont& altFont) {
    highlightText_ = highlightText;
    highlightBack_ = highlightBack;
    altFont_ = altFont;
}

editing::StyleSet MemoHighlighter::CarriedInto(const QTextBlock& block) {
    const QTextBlock before = block.previous();
    return before.isValid() ? editing::StyleFromBits(before.userState()) : editing::StyleSet{};
}

std::vector<desktop::HotSpot> MemoHighlighter::KeySpots(const QString& paragraph) const {
    std::vector<desktop::HotSpot> spots;
    if (keys_.empty()) return spots;
    for (const editing::HotSpan& span : editing::FindKeySpans(paragraph, keys_)) {
        desktop::HotSpot spot;
        spot.span = {span.start, span.length};
        spot.context = span.context;
        for (const KeyLook& look : looks_) {
            if (look.key.context != span.context) continue;
            spot.cursor = look.cursor;
            spot.format.setForeground(look.foreground);
            break;
        }
        spots.push_back(spot);
    }
    return spots;
}

QTextCharFormat MemoHighlighter::CodeFormat(QChar code) {
    const QFont font = document()->defaultFont();
    if (!measured_ || font != measuredFont_) {
        const QFontMetricsF metrics(font);
        for (char16_t c = 0; c < advance_.size(); ++c)
            advance_[c] = metrics.horizontalAdvance(QChar(c));
        measuredFont_ = font;
        measured_ = true;
    }
    QTextCharFormat format;
    format.setForeground(Qt::transparent);
    format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    format.setFontLetterSpacing(-advance_[code.unicode() % advance_.size()]);
    return format;
}

void MemoHighlighter::highlightBlock(const QString& text) {
    desktop::TURLHighlighter::highlightBlock(text);

    editing::StyleSet end;
    std::vector<int> codes;
    const std::vector<editing::StyleSpan> spans =
        editing::StyleSpansOf(text, editing::StyleFromBits(previousBlockState()), &end, &codes);
    for (const editing::StyleSpan& span : spans) {
        const editing::StyleSet& s = span.styles;
        for (int i = span.start; i < span.start + span.length; ++i) {
            // Laid over what the links and keys gave the character.
            QTextCharFormat f = format(i);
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
            setFormat(i, 1, f);
        }
    }
    for (int at : codes) setFormat(at, 1, CodeFormat(text.at(at)));
    setCurrentBlockState(editing::StyleBits(end));
}
