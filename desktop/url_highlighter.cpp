/*
 * Turns the links and the editor's own hot spots of a paragraph into character formats and a list
 * stored on the text block. highlightBlock first asks the hook for the other hot spots, then scans
 * for links outside them, merges both lists by position, and formats and stores the result.
 * HotSpotsOf and HotSpotAt later read that stored list, so their answers are as old as the
 * paragraph's last highlighting.
 */
#include "desktop/url_highlighter.h"

#include <QFont>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextBlockUserData>
#include <array>
#include <optional>

namespace desktop {
namespace {

// Hangs the list on a text block as Qt user data; the block owns the object and deletes it when
// new data replaces it.
class HotSpotData : public QTextBlockUserData {
  public:
    explicit HotSpotData(std::vector<HotSpot> spots) : spots(std::move(spots)) {}
    std::vector<HotSpot> spots;
};

// Indexed by the numeric value of TLinkClass, so the rows must keep the enum's order: OtherURL is
// 4 and takes the fifth row.
constexpr std::array<THighlightInfo, 5> kDefaultInfos{{
    {false, fsUnderline, 0, platform::clBlue},                 // WebURL
    {false, fsUnderline, 0, platform::clGreen},                // EmailURL
    {false, fsUnderline, 0, platform::clRed},                  // NNTP_URL
    {false, fsUnderline, 0, platform::clFuchsia},              // FileURL
    {false, fsItalic, platform::clInfoBk, platform::clSilver}  // OtherURL
}};

}  // namespace

// The cast gives null both for a block without data and for data of another type. The pointer
// leads into the block's data, so it must not be kept across a new highlighting.
const std::vector<HotSpot>* HotSpotsOf(const QTextBlock& block) {
    auto* data = dynamic_cast<HotSpotData*>(block.userData());
    return data != nullptr ? &data->spots : nullptr;
}

// Returns a copy, which outlives a later highlighting. The end is exclusive: a spot with start 5
// and length 3 holds positions 5 to 7, not 8.
std::optional<HotSpot> HotSpotAt(const QTextBlock& block, int positionInBlock) {
    if (const auto* spots = HotSpotsOf(block)) {
        for (const HotSpot& spot : *spots) {
            if (positionInBlock >= spot.span.start &&
                positionInBlock < spot.span.start + spot.span.length) {
                return spot;
            }
        }
    }
    return std::nullopt;
}

TURLHighlighter::TURLHighlighter(QObject* parent)
    : ParagraphHighlighter(parent), infos_(kDefaultInfos) {}

TURLHighlighter::TURLHighlighter(QTextDocument* document)
    : ParagraphHighlighter(document), infos_(kDefaultInfos) {}

const THighlightInfo& TURLHighlighter::Info(TLinkClass linkClass) const {
    return infos_[static_cast<std::size_t>(linkClass)];
}

void TURLHighlighter::SetInfo(TLinkClass linkClass, const THighlightInfo& info) {
    infos_[static_cast<std::size_t>(linkClass)] = info;
}

// Each style bit is tested by itself, so a Style of 5 gives bold and underline.
QTextCharFormat TURLHighlighter::LinkFormat(TLinkClass linkClass, const QPalette& palette) const {
    const THighlightInfo& info = Info(linkClass);
    QTextCharFormat format;
    format.setFontWeight((info.Style & fsBold) != 0 ? QFont::Bold : QFont::Normal);
    format.setFontItalic((info.Style & fsItalic) != 0);
    format.setFontUnderline((info.Style & fsUnderline) != 0);
    format.setFontStrikeOut((info.Style & fsStrikeOut) != 0);
    format.setForeground(platform::ColorFromTColor(info.Foreground, palette));
    if (info.Background != 0) {
        format.setBackground(platform::ColorFromTColor(info.Background, palette));
    }
    return format;
}

void TURLHighlighter::highlightBlock(const QString& text) {
    std::vector<HotSpot> others;
    if (startStopKeys_) others = startStopKeys_(text);
    std::vector<TextSpan> excluded;
    excluded.reserve(others.size());
    for (const HotSpot& spot : others) excluded.push_back(spot.span);

    const QPalette palette = QGuiApplication::palette();
    // One format per class of link for the whole paragraph, shared by its links.
    std::array<std::optional<QTextCharFormat>, 5> linkFormats;
    std::vector<HotSpot> spots;
    std::size_t nextOther = 0;
    for (const FoundLink& link : ScanLinks(text, excluded)) {
        // Merges two sorted lists: with others at 0 and 20 and a link at 8, the order becomes 0,
        // 8, 20.
        while (nextOther < others.size() && others[nextOther].span.start < link.span.start) {
            spots.push_back(others[nextOther++]);
        }
        std::optional<QTextCharFormat>& format =
            linkFormats.at(static_cast<std::size_t>(link.linkClass));
        if (!format) format = Shared(LinkFormat(link.linkClass, palette));
        spots.push_back({link.span, link.context, Qt::PointingHandCursor, *format});
    }
    while (nextOther < others.size()) spots.push_back(others[nextOther++]);

    // Must run before the list is moved into the block's data below.
    for (const HotSpot& spot : spots) setFormat(spot.span.start, spot.span.length, spot.format);
    // A paragraph without hot spots still gets its (empty) list, which tells that it has been
    // looked at.
    setCurrentBlockUserData(new HotSpotData(std::move(spots)));
}

}  // namespace desktop
