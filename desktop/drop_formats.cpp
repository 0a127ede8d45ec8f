#include "desktop/drop_formats.h"

#include <QMimeData>
#include <QString>
#include <QStringDecoder>
#include <QUrl>

#include "common/text_decoding.h"

namespace desktop {
namespace {

constexpr char kUriList[] = "text/uri-list";
constexpr char kNetscapeUrl[] = "_NETSCAPE_URL";
constexpr char kMozUrl[] = "text/x-moz-url";
constexpr char kHtml[] = "text/html";
constexpr char kPlainText[] = "text/plain";
constexpr const char* kRichTextFormats[] = {"text/rtf", "application/rtf"};
// Names under which the X clipboard and drag sources offer plain text besides text/plain.
constexpr const char* kOtherTextNames[] = {"UTF8_STRING", "STRING", "TEXT", "COMPOUND_TEXT"};

// What a text/uri-list names, in its order.
struct UriList {
    std::vector<std::string> remote;      // as written in the list
    std::vector<std::string> localPaths;  // absolute, as the file system has the names' bytes
};

// The path of a file URL as bytes: its percent-encoded bytes decoded one by one, so a name
// that is not UTF-8 keeps its bytes (QUrl::toLocalFile would make them U+FFFD). Nothing for
// a file on another host or a path that is not absolute, which would be looked up relative
// to the working folder.
std::optional<std::string> LocalPathOf(const QUrl& url) {
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    const QByteArray path =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (path.isEmpty() || path.front() != '/' || path.contains('\0')) return std::nullopt;
    return path.toStdString();
}

UriList ReadUriList(const QMimeData& data) {
    UriList list;
    if (!data.hasFormat(kUriList)) return list;
    // Entries are separated by CR LF; a line end inside a name is percent-encoded, so each
    // entry is one name, never split or joined.
    for (const QByteArray& raw : data.data(kUriList).split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;  // comments are allowed there
        const QUrl url = QUrl::fromEncoded(line);
        if (url.isLocalFile()) {
            // A name that is not an absolute local path is refused: it is left out.
            if (std::optional<std::string> path = LocalPathOf(url)) {
                list.localPaths.push_back(std::move(*path));
            }
        } else {
            list.remote.push_back(line.toStdString());
        }
    }
    return list;
}

// UTF-16 with a byte-order mark, or, where `bareUtf16` allows, a little-endian one without
// (as browsers write some formats) whose first character is ASCII; else UTF-8. The text ends
// at the first NUL character.
std::string DecodeText(const QByteArray& bytes, bool bareUtf16) {
    const bool bom =
        bytes.size() >= 2 &&
        ((static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xFE) ||
         (static_cast<uint8_t>(bytes[0]) == 0xFE && static_cast<uint8_t>(bytes[1]) == 0xFF));
    if (bom || (bareUtf16 && bytes.size() >= 2 && bytes[0] != 0 && bytes[1] == 0)) {
        QStringDecoder decoder(bom ? QStringDecoder::Utf16 : QStringDecoder::Utf16LE);
        QString text = decoder(bytes);
        if (qsizetype nul = text.indexOf(QChar(0)); nul >= 0) text.truncate(nul);
        return text.toStdString();
    }
    std::string_view cut(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    cut = cut.substr(0, cut.find('\0'));
    // Stored text is UTF-8; bytes that are not are read by the one text rule.
    return common::Utf8FromBytes(cut);
}

// The text of a text-like format; nothing when the drag offered it but did not hand it over
// (a source that gave up, a transfer too large for the desktop's drag protocol).
std::optional<std::string> TextOfFormat(const QMimeData& data, const QString& format,
                                        bool bareUtf16) {
    const QByteArray bytes = data.data(format);
    if (bytes.isEmpty()) return std::nullopt;
    return DecodeText(bytes, bareUtf16);
}

// The second line of a "link, line end, title" format, or nothing.
std::optional<std::string> SecondLine(const QMimeData& data, const char* format) {
    if (!data.hasFormat(format)) return std::nullopt;
    const QString text = common::TextFromBytes(DecodeText(data.data(format), true));
    const QStringList lines = text.split('\n');
    if (lines.size() < 2) return std::nullopt;
    QString title = lines[1];
    if (title.endsWith('\r')) title.chop(1);
    return title.toStdString();
}

bool HasPlainText(const QMimeData& data) {
    for (const QString& name : data.formats()) {
        if (name == kPlainText || name.startsWith(QStringLiteral("text/plain;"))) return true;
    }
    return false;
}

const char* RichTextFormatOf(const QMimeData& data) {
    for (const char* name : kRichTextFormats) {
        if (data.hasFormat(name)) return name;
    }
    return nullptr;
}

bool IsKnownName(const QString& name) {
    if (name == kUriList || name == kNetscapeUrl || name == kMozUrl || name == kHtml ||
        name == kPlainText || name.startsWith(QStringLiteral("text/plain;"))) {
        return true;
    }
    for (const char* known : kRichTextFormats) {
        if (name == known) return true;
    }
    for (const char* known : kOtherTextNames) {
        if (name == known) return true;
    }
    return false;
}

std::optional<std::string> PlainText(const QMimeData& data) {
    // A declared UTF-8 text is taken before the bare name, whose encoding is a guess.
    static const QString kUtf8Name = QStringLiteral("text/plain;charset=utf-8");
    for (const QString& name : data.formats()) {
        if (name.compare(kUtf8Name, Qt::CaseInsensitive) == 0) {
            return TextOfFormat(data, name, false);
        }
    }
    if (data.hasFormat(kPlainText)) return TextOfFormat(data, kPlainText, false);
    for (const QString& name : data.formats()) {
        if (name.startsWith(QStringLiteral("text/plain;"))) return TextOfFormat(data, name, false);
    }
    return std::nullopt;
}

// The paths as a text to show, one a line.
std::string ShownPaths(const std::vector<std::string>& paths) {
    std::string text;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += common::Utf8FromBytes(paths[i]);
    }
    return text;
}

}  // namespace

EDropNotRead::EDropNotRead() : std::runtime_error("The dropped text could not be read.") {}

std::vector<std::string> DataObjectFormatList(const QMimeData* data) {
    std::vector<std::string> names;
    if (data == nullptr) return names;
    for (const QString& name : data->formats()) names.push_back(name.toStdString());
    return names;
}

TDropTextFormats OfferedTextFormats(const QMimeData& data) {
    TDropTextFormats offered;
    const UriList uris = ReadUriList(data);
    if (!uris.remote.empty()) {
        offered.Include(TDropTextFormat::dtfURL);
    } else if (!uris.localPaths.empty()) {
        offered.Include(TDropTextFormat::dtfFiles);
    }
    if (data.hasFormat(kHtml)) offered.Include(TDropTextFormat::dtfIEHTML);
    if (RichTextFormatOf(data) != nullptr) offered.Include(TDropTextFormat::dtfRichText);
    if (HasPlainText(data)) offered.Include(TDropTextFormat::dtfText);
    for (const QString& name : data.formats()) {
        if (!IsKnownName(name)) {
            offered.Include(TDropTextFormat::dtfCustom);
            break;
        }
    }
    return offered;
}

std::optional<TDropTextFormat> FormatToTake(TDropTextFormats offered, TDropTextFormats accepted) {
    for (TDropTextFormat f : kDropTryOrder) {
        if (offered.Contains(f) && accepted.Contains(f)) return f;
    }
    return std::nullopt;
}

std::optional<DroppedData> ReadDroppedData(const QMimeData& data, TDropTextFormat format) {
    DroppedData dropped;
    dropped.format = format;
    switch (format) {
        case TDropTextFormat::dtfURL: {
            const UriList uris = ReadUriList(data);
            if (uris.remote.empty()) return std::nullopt;
            dropped.text = uris.remote.front();
            std::optional<std::string> title = SecondLine(data, kNetscapeUrl);
            if (!title) title = SecondLine(data, kMozUrl);
            dropped.title = title.value_or(std::string());
            return dropped;
        }
        case TDropTextFormat::dtfFiles: {
            UriList uris = ReadUriList(data);
            if (uris.localPaths.empty() || !uris.remote.empty()) return std::nullopt;
            dropped.text = ShownPaths(uris.localPaths);
            dropped.files = std::move(uris.localPaths);
            return dropped;
        }
        case TDropTextFormat::dtfIEHTML: {
            if (!data.hasFormat(kHtml)) return std::nullopt;
            std::optional<std::string> text = TextOfFormat(data, kHtml, true);
            if (!text) throw EDropNotRead();
            dropped.text = std::move(*text);
            return dropped;
        }
        case TDropTextFormat::dtfRichText: {
            const char* name = RichTextFormatOf(data);
            if (name == nullptr) return std::nullopt;
            std::optional<std::string> text = TextOfFormat(data, name, false);
            if (!text) throw EDropNotRead();
            dropped.text = std::move(*text);
            return dropped;
        }
        case TDropTextFormat::dtfText: {
            if (!HasPlainText(data)) return std::nullopt;
            std::optional<std::string> text = PlainText(data);
            if (!text) throw EDropNotRead();
            dropped.text = std::move(*text);
            return dropped;
        }
        case TDropTextFormat::dtfCustom:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace desktop
