#include "desktop/drop_formats.h"

#include <QMimeData>
#include <QString>
#include <QStringDecoder>
#include <QUrl>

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
    std::vector<std::string> remote;  // as written in the list
    std::vector<std::string> localPaths;
};

UriList ReadUriList(const QMimeData& data) {
    UriList list;
    if (!data.hasFormat(kUriList)) return list;
    for (const QByteArray& raw : data.data(kUriList).split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;  // comments are allowed there
        const QUrl url = QUrl::fromEncoded(line);
        if (url.isLocalFile()) {
            list.localPaths.push_back(url.toLocalFile().toStdString());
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
    QByteArray cut = bytes;
    if (qsizetype nul = cut.indexOf('\0'); nul >= 0) cut.truncate(nul);
    // Bytes that are not UTF-8 become replacement characters: stored text is UTF-8.
    return QString::fromUtf8(cut).toStdString();
}

// The second line of a "link, line end, title" format, or nothing.
std::optional<std::string> SecondLine(const QMimeData& data, const char* format) {
    if (!data.hasFormat(format)) return std::nullopt;
    const QString text = QString::fromStdString(DecodeText(data.data(format), true));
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

std::string PlainText(const QMimeData& data) {
    // A declared UTF-8 text is taken before the bare name, whose encoding is a guess.
    static const QString kUtf8Name = QStringLiteral("text/plain;charset=utf-8");
    for (const QString& name : data.formats()) {
        if (name.compare(kUtf8Name, Qt::CaseInsensitive) == 0) {
            return DecodeText(data.data(name), false);
        }
    }
    if (data.hasFormat(kPlainText)) return DecodeText(data.data(kPlainText), false);
    for (const QString& name : data.formats()) {
        if (name.startsWith(QStringLiteral("text/plain;")))
            return DecodeText(data.data(name), false);
    }
    return {};
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += lines[i];
    }
    return text;
}

}  // namespace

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
            const UriList uris = ReadUriList(data);
            if (uris.localPaths.empty() || !uris.remote.empty()) return std::nullopt;
            dropped.text = JoinCrLf(uris.localPaths);
            return dropped;
        }
        case TDropTextFormat::dtfIEHTML:
            if (!data.hasFormat(kHtml)) return std::nullopt;
            dropped.text = DecodeText(data.data(kHtml), true);
            return dropped;
        case TDropTextFormat::dtfRichText:
            if (const char* name = RichTextFormatOf(data)) {
                dropped.text = DecodeText(data.data(name), false);
                return dropped;
            }
            return std::nullopt;
        case TDropTextFormat::dtfText:
            if (!HasPlainText(data)) return std::nullopt;
            dropped.text = PlainText(data);
            return dropped;
        case TDropTextFormat::dtfCustom:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace desktop
