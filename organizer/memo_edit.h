// The document editor of the main window: a plain-text editor whose text is the stored
// document text, paragraphs separated by CR LF and the inline style codes (0x01 to 0x04,
// 0x15) kept in it as characters.
#pragma once

#include <QColor>
#include <QFont>
#include <QPlainTextEdit>
#include <string>
#include <string_view>

#include "common/document_header.h"

class MemoEdit : public QPlainTextEdit {
    Q_OBJECT

  public:
    explicit MemoEdit(QWidget* parent = nullptr);

    // The whole text as stored: UTF-8, paragraphs separated by CR LF.
    std::string Text() const;
    // Replaces the whole text; CR LF, LF and a lone CR all end a paragraph.
    void SetText(std::string_view text);
    // Empties the editor; the emptied editor counts as unmodified.
    void Clear();

    bool Modified() const;
    void SetModified(bool modified);

    // Positions by display line: wrapped lines count separately, counted from 0.
    int CaretDisplayLine() const;
    int CaretColumn() const;
    int TopDisplayLine() const;
    // Out-of-range values are taken to the nearest position that exists.
    void SetCaretDisplayLine(int line);
    void SetCaretColumn(int column);
    void SetTopDisplayLine(int line);

    // Bookmark n (0 to 9) and the display line it marks.
    const common::Bookmarks& Bookmarks() const { return bookmarks_; }
    void ClearBookmarks() { bookmarks_ = {}; }
    // A line holds at most one bookmark: setting n on a line takes any other one off it,
    // and toggling n where it already is takes it off.
    void ToggleBookmark(int line, int number);

    // Colours and fonts that the settings carry. The alternate font takes the text colour
    // as well, so both fonts always share one colour.
    QColor TextColor() const;
    void SetTextColor(const QColor& color);
    QColor BackgroundColor() const;
    void SetBackgroundColor(const QColor& color);
    QColor HighlightTextColor() const { return highlightText_; }
    QColor HighlightBackColor() const { return highlightBack_; }
    void SetHighlightColors(const QColor& text, const QColor& back);
    const QFont& AltFont() const { return altFont_; }
    void SetAltFont(const QFont& font) { altFont_ = font; }

  signals:
    // The editor lost the keyboard focus (the open document is saved then).
    void exited();

  protected:
    void focusOutEvent(QFocusEvent* event) override;

  private:
    int DisplayLinesBefore(const QTextBlock& block) const;
    // The block holding a display line and the line's number inside it.
    std::pair<QTextBlock, int> BlockOfDisplayLine(int line) const;

    common::Bookmarks bookmarks_{};
    QColor highlightText_;
    QColor highlightBack_;
    QFont altFont_;
};
