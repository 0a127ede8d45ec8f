// The kinds of text-like data a drop target takes, how they are found among the formats a
// drag offers, and how the text of each is read:
//   link      text/uri-list naming at least one address that is not a local file; its title
//             from the second line of _NETSCAPE_URL, else of text/x-moz-url
//   HTML      text/html
//   rich text text/rtf or application/rtf
//   files     text/uri-list naming local files only, each by its absolute path
//   text      text/plain
// Texts are read up to their first NUL and handed on as UTF-8, bytes that are not UTF-8 read by
// the text rule of common/text_decoding.h. File names keep their bytes as the file system has
// them.
#pragma once

#include <QtGlobal>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class QMimeData;

namespace desktop {

enum class TDropTextFormat : uint8_t {
    dtfURL = 0,
    dtfIEHTML = 1,
    dtfRichText = 2,
    dtfText = 3,
    dtfFiles = 4,
    dtfCustom = 5,  // anything else a drag offers
};

// A set of kinds, bit n for ordinal n.
class TDropTextFormats {
  public:
    constexpr TDropTextFormats() = default;
    constexpr TDropTextFormats(std::initializer_list<TDropTextFormat> formats) {
        for (TDropTextFormat f : formats) Include(f);
    }
    constexpr bool Contains(TDropTextFormat f) const { return (bits_ & Bit(f)) != 0; }
    constexpr void Include(TDropTextFormat f) { bits_ = static_cast<uint8_t>(bits_ | Bit(f)); }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr uint8_t Bits() const { return bits_; }
    constexpr TDropTextFormats operator&(TDropTextFormats other) const {
        TDropTextFormats both;
        both.bits_ = static_cast<uint8_t>(bits_ & other.bits_);
        return both;
    }
    friend constexpr bool operator==(TDropTextFormats, TDropTextFormats) = default;

  private:
    static constexpr uint8_t Bit(TDropTextFormat f) {
        return static_cast<uint8_t>(1u << static_cast<unsigned>(f));
    }
    uint8_t bits_ = 0;
};

// The order in which a drop's data is taken: a richer kind before plain text.
inline constexpr TDropTextFormat kDropTryOrder[] = {
    TDropTextFormat::dtfURL,   TDropTextFormat::dtfIEHTML, TDropTextFormat::dtfRichText,
    TDropTextFormat::dtfFiles, TDropTextFormat::dtfText,
};

// The format names a drag offers, in its order.
std::vector<std::string> DataObjectFormatList(const QMimeData* data);
// The kinds a drag offers; dtfCustom when it offers some format that belongs to none.
TDropTextFormats OfferedTextFormats(const QMimeData& data);
// The first kind in the try order that is both offered and accepted.
std::optional<TDropTextFormat> FormatToTake(TDropTextFormats offered, TDropTextFormats accepted);

struct DroppedData {
    TDropTextFormat format = TDropTextFormat::dtfText;
    std::string text;                // for files, their paths as text, one a line (CR LF)
    std::vector<std::string> files;  // files only: the absolute paths, one entry each
    std::string title;               // links only; empty when the drag names none
};
// A drag offered text but did not hand it over (a source that gave up, a transfer too large
// for the desktop's drag protocol).
class EDropNotRead : public std::runtime_error {
  public:
    EDropNotRead();
};
// Reads the data of kind `format`; nothing when the drag does not hold it. A text, HTML or
// rich text that the drag offered but did not hand over throws EDropNotRead. A file URL that
// names no absolute local path is left out of the list.
std::optional<DroppedData> ReadDroppedData(const QMimeData& data, TDropTextFormat format);

}  // namespace desktop
