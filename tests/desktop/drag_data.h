// What other programs hand over in a drag, for the drop tests of both programs.
#pragma once

#include <QByteArray>
#include <QMimeData>
#include <memory>
#include <string>
#include <vector>

// The file list a file manager hands over: one percent-encoded file URL a line, so a line end
// or a byte that is not UTF-8 in a name stays inside its entry.
inline QByteArray FileUriList(const std::vector<std::string>& paths) {
    QByteArray list;
    for (const std::string& path : paths) {
        list += "file://" + QByteArray::fromStdString(path).toPercentEncoding("/") + "\r\n";
    }
    return list;
}

inline std::unique_ptr<QMimeData> FileUriListData(const std::vector<std::string>& paths) {
    auto data = std::make_unique<QMimeData>();
    data->setData("text/uri-list", FileUriList(paths));
    return data;
}

// A drag that offers text but hands none over, as a source that gives up does, or a text too
// large for the desktop's drag protocol.
class TextNeverHandedOver : public QMimeData {
  public:
    QStringList formats() const override { return {"text/plain"}; }
    bool hasFormat(const QString& format) const override { return format == "text/plain"; }

  protected:
    QVariant retrieveData(const QString&, QMetaType) const override { return QByteArray(); }
};
