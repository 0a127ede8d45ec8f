// The base of a document's highlighter: gives each paragraph of a QTextDocument its formats
// and its state as the text changes, in the shape of QSyntaxHighlighter (highlightBlock,
// setFormat, the block states, rehighlight), but holding what a pass sets as runs of formats,
// never one format per character. A paragraph of millions of characters so costs its runs and
// a small index per character while it is highlighted, and nothing after; and a paragraph
// whose formats come out as they were is not laid out again.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <cstdint>
#include <vector>

class QTextDocument;
class QTextBlockUserData;

namespace desktop {

class ParagraphHighlighter : public QObject {
    Q_OBJECT

  public:
    explicit ParagraphHighlighter(QObject* parent = nullptr);
    // Attaches to `document`, whose paragraphs are highlighted once control returns to the
    // event loop.
    explicit ParagraphHighlighter(QTextDocument* document);
    ~ParagraphHighlighter() override;

    // Follows `document` from now on; the formats given to the one before are taken back.
    void setDocument(QTextDocument* document);
    QTextDocument* document() const { return document_; }

  public slots:
    // Highlights every paragraph again.
    void rehighlight();
    // Highlights one paragraph again, and those after it as long as the state it hands on
    // changes.
    void rehighlightBlock(const QTextBlock& block);

  protected:
    // Gives the current paragraph, whose text is `text`, its formats and state.
    virtual void highlightBlock(const QString& text) = 0;

    // Sets the format of `count` characters from `start` of the current paragraph, over what
    // they had.
    void setFormat(int start, int count, const QTextCharFormat& format);
    // The format the current pass has given the character at `position`.
    QTextCharFormat format(int position) const;
    // The one shared copy of formats equal to `format`: a format changed by a setter is a copy
    // of its own, and a long paragraph's hundred thousand runs and hot spots of a handful of
    // looks would each keep one.
    const QTextCharFormat& Shared(const QTextCharFormat& format);

    int previousBlockState() const;
    int currentBlockState() const;
    void setCurrentBlockState(int state);
    void setCurrentBlockUserData(QTextBlockUserData* data);
    QTextBlockUserData* currentBlockUserData() const;
    QTextBlock currentBlock() const { return current_; }

    // While false, changes of the text are not followed: the one who changes it says what
    // the paragraphs hold afterwards.
    void SetFollowing(bool following) { following_ = following; }

  private:
    void ContentsChange(int from, int removed, int added);
    void DelayedRehighlight();
    void Rehighlight(QTextCursor& cursor, QTextCursor::MoveOperation operation);
    void ReformatBlocks(int from, int removed, int added);
    void ReformatBlock(const QTextBlock& block);
    void ApplyFormats();

    QPointer<QTextDocument> document_;
    QTextBlock current_;
    // The formats of the current pass: the format set last for each character, as an index
    // into formats_ (0: none).
    std::vector<int32_t> formatOf_;
    std::vector<QTextCharFormat> formats_;
    // The formats given out by Shared(), the latest last.
    std::vector<QTextCharFormat> shared_;
    bool inReformat_ = false;
    bool rehighlightPending_ = false;
    bool following_ = true;
};

}  // namespace desktop
