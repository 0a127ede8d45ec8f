// The link highlighter of an editor: marks the links that ScanLinks finds in each paragraph
// of a QTextDocument with the style of their link class, and records them, with the editor's
// other hot spots, as the paragraph's hot spots, so that the editor can tell which one the
// user clicked (HotSpotAt) and show the hand cursor over links.
//
// A document has one highlighter, so the editor's own hot spots (template fields,
// phone numbers) are found through the hook SetStartStopKeys and marked here too; links are
// not looked for inside them.
//
//     desktop::TURLHighlighter URLHighlighter(memo->document());
//     URLHighlighter.SetStartStopKeys([](const QString& paragraph) { return ...; });
//     // on a click at a text position:
//     if (auto spot = desktop::HotSpotAt(block, positionInBlock)) Open(spot->context, ...);
#pragma once

#include <QTextCharFormat>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "desktop/paragraph_highlighter.h"
#include "desktop/url_scanner.h"
#include "platform/tcolor.h"

class QTextBlock;

namespace desktop {

// The font styles of a span, one bit each.
using TFontStyles = uint8_t;
inline constexpr TFontStyles fsBold = 1;
inline constexpr TFontStyles fsItalic = 2;
inline constexpr TFontStyles fsUnderline = 4;
inline constexpr TFontStyles fsStrikeOut = 8;

// The style of one link class. A Background of 0 means the span has none of its own.
struct THighlightInfo {
    bool AltFont = false;  // kept, but a span takes its font style from Style alone
    TFontStyles Style = 0;
    platform::TColor Background = 0;
    platform::TColor Foreground = 0;
    friend bool operator==(const THighlightInfo&, const THighlightInfo&) = default;
};

// A marked stretch of a paragraph that the user can click.
struct HotSpot {
    TextSpan span;
    int context = 0;
    Qt::CursorShape cursor = Qt::IBeamCursor;  // shown while the mouse rests over it
    QTextCharFormat format;
};

// The hot spots recorded for a paragraph by its last highlighting, left to right; none when
// the paragraph has not been highlighted.
const std::vector<HotSpot>* HotSpotsOf(const QTextBlock& block);
// The hot spot that holds the character at `positionInBlock`, if any.
std::optional<HotSpot> HotSpotAt(const QTextBlock& block, int positionInBlock);

class TURLHighlighter : public ParagraphHighlighter {
    Q_OBJECT

  public:
    // The editor's own pass over a paragraph: its hot spots, sorted and not overlapping.
    using StartStopKeys = std::function<std::vector<HotSpot>(const QString& paragraph)>;

    // With the classes' default styles; attaches to `document` when one is given.
    explicit TURLHighlighter(QObject* parent = nullptr);
    explicit TURLHighlighter(QTextDocument* document);

    const THighlightInfo& WebURL() const { return Info(TLinkClass::WebURL); }
    const THighlightInfo& EmailURL() const { return Info(TLinkClass::EmailURL); }
    const THighlightInfo& NNTP_URL() const { return Info(TLinkClass::NNTP_URL); }
    const THighlightInfo& FileURL() const { return Info(TLinkClass::FileURL); }
    const THighlightInfo& OtherURL() const { return Info(TLinkClass::OtherURL); }
    void SetWebURL(const THighlightInfo& info) { SetInfo(TLinkClass::WebURL, info); }
    void SetEmailURL(const THighlightInfo& info) { SetInfo(TLinkClass::EmailURL, info); }
    void SetNNTP_URL(const THighlightInfo& info) { SetInfo(TLinkClass::NNTP_URL, info); }
    void SetFileURL(const THighlightInfo& info) { SetInfo(TLinkClass::FileURL, info); }
    void SetOtherURL(const THighlightInfo& info) { SetInfo(TLinkClass::OtherURL, info); }

    const THighlightInfo& Info(TLinkClass linkClass) const;
    // A new style shows once the document is highlighted again (rehighlight()): the editor
    // that changes several classes at once highlights only after the last.
    void SetInfo(TLinkClass linkClass, const THighlightInfo& info);

    void SetStartStopKeys(StartStopKeys keys) { startStopKeys_ = std::move(keys); }

    // How a link of `linkClass` is drawn, over the document's palette.
    QTextCharFormat LinkFormat(TLinkClass linkClass, const QPalette& palette) const;

  protected:
    void highlightBlock(const QString& text) override;

  private:
    std::array<THighlightInfo, 5> infos_;
    StartStopKeys startStopKeys_;
};

}  // namespace desktop
