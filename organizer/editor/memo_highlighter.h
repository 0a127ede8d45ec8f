// The one highlighter of an editor: the links and the editor's own hot spots (through the
// link highlighter it extends) and the inline styles, in one pass over each paragraph. The
// style codes stay in the text but take no room: they are drawn as nothing, with no advance,
// so the text wraps as if they were not there.
#pragma once

#include <QColor>
#include <QFont>
#include <array>
#include <functional>
#include <vector>

#include "desktop/url_highlighter.h"
#include "text_engines/paragraph_spans.h"

class MemoHighlighter : public desktop::TURLHighlighter {
    Q_OBJECT

  public:
    explicit MemoHighlighter(QTextDocument* document);

    // How a start/stop key's spans look and what the mouse shows over them.
    struct KeyLook {
        text_engines::StartStopKey key;
        QColor foreground;
        Qt::CursorShape cursor = Qt::IBeamCursor;
    };
    // Replaces the editor's keys; takes effect with the next highlighting (rehighlight()).
    void SetKeys(const std::vector<KeyLook>& keys);
    const std::vector<text_engines::StartStopKey>& Keys() const { return keys_; }

    // The colours of highlighted runs and the alternate font.
    void SetStyleLook(const QColor& highlightText, const QColor& highlightBack,
                      const QFont& altFont);

    // The styles in effect at the start of a paragraph, carried from those before it.
    static text_engines::StyleSet CarriedInto(const QTextBlock& block);

    // A long text is highlighted only where it is looked at: passes over the whole text (a new
    // text, new keys or looks) run deferred, noting just the styles each paragraph carries into
    // the next, and a paragraph gets its formats and hot spots when it is shown or measured.
    void SetDeferring(bool on) { deferring_ = on; }
    bool Deferring() const { return deferring_; }
    // Highlights the whole text again, deferred.
    void RestyleAll();
    // Runs `replace`, which puts `text` in place of the whole text, with the highlighting
    // deferred; the styles carried from paragraph to paragraph come from one scan of `text`.
    void ReplaceText(const std::function<void()>& replace, QStringView text);
    // Whether a paragraph has its formats and hot spots, and gives them to it if not.
    static bool Highlighted(const QTextBlock& block);
    void Highlight(const QTextBlock& block);

  protected:
    void highlightBlock(const QString& text) override;

  private:
    void SizeMayHaveChanged();
    std::vector<desktop::HotSpot> KeySpots(const QString& paragraph) const;
    // The format of a code: drawn as nothing, its room given back by a negative spacing.
    const QTextCharFormat& CodeFormat(QChar code);

    std::vector<text_engines::StartStopKey> keys_;
    // What a key's spans get, their format made once and shared by all of them.
    struct SpanLook {
        int context = 0;
        Qt::CursorShape cursor = Qt::IBeamCursor;
        QTextCharFormat format;
    };
    std::vector<SpanLook> looks_;
    QColor highlightText_{Qt::blue};
    QColor highlightBack_{Qt::yellow};
    QFont altFont_;
    // Made for the editor's font, per control character.
    QFont measuredFont_;
    std::array<QTextCharFormat, 0x20> codeFormats_;
    bool measured_ = false;
    bool deferring_ = false;
};
