#include "organizer/files_chooser.h"

#include <QDir>
#include <QFile>

#include "organizer/file_chooser_form.h"

FileChooserDialog::FileChooserDialog(fileio::FileEnv& env, QWidget& parent)
    : env_(env), parent_(parent), folder_(QFile::encodeName(QDir::homePath()).toStdString()) {}

std::vector<std::string> FileChooserDialog::ChooseFiles() {
    // The program's own chooser hands back the names' own bytes (Qt's leaves out a name that
    // is not UTF-8).
    TFileChooserForm chooser(env_, &parent_);
    std::vector<std::string> files = chooser.ChooseFiles(folder_);
    folder_ = chooser.Folder();
    return files;
}
