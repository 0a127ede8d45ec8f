// Asking the user for files, for the commands that take some (a link to each file chosen):
// the program's own chooser dialog, behind a small interface that tests answer themselves.
#pragma once

#include <string>
#include <vector>

class QWidget;
namespace fileio {
class FileEnv;
}

class FilesChooser {
  public:
    virtual ~FilesChooser() = default;
    // The absolute paths of the files chosen, with the names' own bytes; none when the user
    // cancelled.
    virtual std::vector<std::string> ChooseFiles() = 0;
};

// The chooser dialog over parent. Each choice starts in the folder the last one was made in,
// the home folder at first.
class FileChooserDialog : public FilesChooser {
  public:
    FileChooserDialog(fileio::FileEnv& env, QWidget& parent);
    std::vector<std::string> ChooseFiles() override;

  private:
    fileio::FileEnv& env_;
    QWidget& parent_;
    std::string folder_;
};
