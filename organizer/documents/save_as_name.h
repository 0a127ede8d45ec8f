// The file that Save Document As proposes for a document.
#pragma once

#include <QDir>
#include <QString>
#include <string>

#include "common/text_decoding.h"

// The document's name with ".txt", in the given folder (the user's home): every "/" of the
// name becomes "-", so a name such as "a/b/../c" never turns into a path elsewhere.
inline QString ProposedSaveAsFile(const std::string& name, const QString& folder) {
    QString file = common::TextFromBytes(name);
    file.replace(u'/', u'-');
    return QDir(folder).filePath(file + ".txt");
}
