// The file list a file manager hands over in a drag: one percent-encoded file URL a line, so
// a line end or a byte that is not UTF-8 in a name stays inside its entry.
#pragma once

#include <QByteArray>
#include <QMimeData>
#include <memory>
#include <string>
#include <vector>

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
