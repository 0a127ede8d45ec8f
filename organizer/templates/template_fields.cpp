#include "organizer/templates/template_fields.h"

#include <algorithm>

std::vector<TemplateFieldSpan> TemplateFieldSpans(QStringView paragraph) {
    std::vector<TemplateFieldSpan> spans;
    const int size = static_cast<int>(paragraph.size());
    int from = 0;
    while (from < size) {
        const int open = static_cast<int>(paragraph.indexOf(u'[', from));
        if (open < 0) break;
        const int close = static_cast<int>(paragraph.indexOf(u']', open + 1));
        const int end = close < 0 ? size : close + 1;
        spans.push_back({open, end - open});
        from = end;
    }
    return spans;
}

bool EndsInsideTemplateField(QStringView paragraphStart) {
    const qsizetype open = paragraphStart.lastIndexOf(u'[');
    return open >= 0 && paragraphStart.indexOf(u']', open + 1) < 0;
}

bool ChangeKeepsTemplateFields(QStringView before, QStringView removed,
                               bool removedToParagraphEnd) {
    if (EndsInsideTemplateField(before)) return false;
    if (removed.isEmpty() || removedToParagraphEnd) return true;
    // Where the change ends: its paragraph starts after the last paragraph end it takes out,
    // or else it continues `before`, which ends outside any field.
    qsizetype lastEnd = -1;
    for (qsizetype i = removed.size() - 1; i >= 0; --i) {
        if (removed[i] == QChar::ParagraphSeparator || removed[i] == u'\n') {
            lastEnd = i;
            break;
        }
    }
    return !EndsInsideTemplateField(removed.mid(lastEnd + 1));
}

TemplateFieldText::TemplateFieldText(QString text) : text_(std::move(text)) {
    inField_.assign(text_.size(), false);
    qsizetype start = 0;
    while (start <= text_.size()) {
        qsizetype end = text_.indexOf(QStringLiteral("\r\n"), start);
        if (end < 0) end = text_.size();
        const QStringView paragraph = QStringView(text_).mid(start, end - start);
        for (const TemplateFieldSpan& span : TemplateFieldSpans(paragraph)) {
            std::fill_n(inField_.begin() + start + span.start, span.length, true);
        }
        start = end + 2;
    }
}

bool TemplateFieldText::IsTemplateFieldAt(int p) const {
    return p > 0 && p <= Count() && inField_[static_cast<std::size_t>(p - 1)];
}

bool TemplateFieldText::HasTemplateField() const {
    for (int p = 0; p < Count(); ++p) {
        if (IsTemplateFieldAt(p)) return true;
    }
    return false;
}

bool TemplateFieldText::IsParagraphEndOrClose(int p) const {
    const QChar c = text_.at(p);
    return c == u'\r' || c == u']';
}

int TemplateFieldText::TabStop(int p, bool backwards) const {
    const int n = Count();
    if (!HasTemplateField()) return std::clamp(p, 0, n);
    if (backwards) {
        // Out of the field the caret is in, then back to the end of the field before it,
        // from the text's end once the start is passed.
        while (p >= 0 && IsTemplateFieldAt(p)) --p;
        if (p <= 0) p = n;
        for (;;) {
            while (p >= 0 && !IsTemplateFieldAt(p)) --p;
            if (p <= 0) p = n;
            if (IsTemplateFieldAt(p)) break;
        }
        // The text's end closes a field as a paragraph end does.
        while (p > 0 && p < n && !IsParagraphEndOrClose(p)) --p;
    } else {
        while (p < n && IsTemplateFieldAt(p)) ++p;
        if (p >= n) p = 0;
        for (;;) {
            while (p < n && !IsTemplateFieldAt(p)) ++p;
            if (p >= n) p = 0;
            if (IsTemplateFieldAt(p)) break;
        }
        while (p < n && !IsParagraphEndOrClose(p)) ++p;
    }
    return std::min(p + 1, n);
}
