// Template fields in a document's text: a field runs from a "[" to the next "]" of the same
// paragraph, both included, or to the paragraph's end when no "]" follows. The Tab walk
// moves the caret from field to field, to just after each field.
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// One field of a paragraph: its first character and its length.
struct TemplateFieldSpan {
    int start = 0;
    int length = 0;
    friend bool operator==(const TemplateFieldSpan&, const TemplateFieldSpan&) = default;
};

// The fields of one paragraph, left to right; "[" and "]" count wherever they stand.
std::vector<TemplateFieldSpan> TemplateFieldSpans(QStringView paragraph);

// Whether the end of `paragraphStart`, the start of a paragraph, lies inside a field: after
// a field's "[" and before its "]" (or, for a field left open, anywhere after its "[").
// Right after a field's "]" is outside it, where the field's value is typed.
bool EndsInsideTemplateField(QStringView paragraphStart);

// Whether a change to a text leaves every field as it was: it may take whole fields out and
// put new text (new fields too) anywhere outside a field, but it neither begins inside a
// field nor ends inside one, so no field loses part of its text, its "[" or its "]", or gets
// text put into it. `before` is the text of the changed paragraph up to the change,
// `removed` what the change takes out (paragraph ends as U+2029 or LF), and
// `removedToParagraphEnd` whether what it takes out reaches up to a paragraph's end (or the
// text's end).
bool ChangeKeepsTemplateFields(QStringView before, QStringView removed, bool removedToParagraphEnd);

// A whole text as offsets count it: paragraphs joined by CR LF, so a paragraph end counts
// two. A position p lies in a field when the character before it belongs to one; position 0
// and the first position of each paragraph lie in none.
class TemplateFieldText {
  public:
    explicit TemplateFieldText(QString text);

    int Count() const { return static_cast<int>(text_.size()); }
    bool IsTemplateFieldAt(int p) const;
    // Whether any position from 0 to Count() - 1 lies in a field.
    bool HasTemplateField() const;
    // Where Tab (forwards) or Shift+Tab (backwards) puts a caret standing at p: right after
    // the next field's "]", or on the CR ending the paragraph of a field left open. Only
    // meaningful while HasTemplateField().
    int TabStop(int p, bool backwards) const;

  private:
    bool IsParagraphEndOrClose(int p) const;

    QString text_;
    std::vector<bool> inField_;  // per character
};
