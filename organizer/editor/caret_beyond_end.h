// The caret beyond the end of a paragraph in a plain-text editor: the blanks between the end
// of the caret's paragraph and the caret, which a click or Up and Down put there, how it is
// drawn and moved there, and the blanks that typing there puts in first. The text control's
// own caret stands at the line's end meanwhile and is hidden; this one is drawn instead.
#pragma once

#include <QObject>
#include <optional>

class QKeyEvent;
class QPainter;
class QPlainTextEdit;
class QPoint;
class QTextBlock;
class QTextCursor;

class CaretBeyondEnd : public QObject {
    Q_OBJECT

  public:
    // `caretWidth` is the text control's caret width, given back when the caret returns into
    // the text.
    CaretBeyondEnd(QPlainTextEdit& edit, int caretWidth);

    // The blanks between the paragraph's end and the caret; 0 when the caret is in the text.
    int Columns() const { return columns_; }
    void SetColumns(int columns);
    // The width of one blank in the editor's font.
    qreal BlankWidth() const;
    // The blanks from the end of the cursor's display line to x (in the viewport), when the
    // line is the last of its paragraph and x lies beyond its end; else 0.
    int ColumnsTo(const QTextCursor& cursor, qreal x) const;
    // Puts the caret at the position under a point of the viewport, beyond the line's end too.
    void PlaceCaretAt(const QPoint& at);
    // After a click that left the caret at a paragraph's end: beyond it, when the click was.
    void FollowClick(const QPoint& at);
    // Puts the blanks the caret stands beyond into the text, before what is typed there.
    void Fill();
    // Keys that move or type beyond the end; true when the key was dealt with.
    bool Key(const QKeyEvent& event);
    // The x that Up and Down keep is forgotten (a click, another key).
    void ForgetGoal() { goalX_.reset(); }
    void Draw(QPainter& painter) const;

  signals:
    // The caret moved into or beyond the end.
    void moved();

  private:
    // The caret's x in the viewport, blanks beyond the line's end counted.
    qreal CaretX() const;
    // The left of a paragraph's box in the viewport.
    qreal BoxLeft(const QTextBlock& block) const;

    QPlainTextEdit& edit_;
    int caretWidth_;
    int columns_ = 0;
    // The x that Up and Down keep while they follow one another, from the paragraphs' left.
    std::optional<qreal> goalX_;
};
