/*
 * Runs a modal dialog that browses folders and returns the paths of the files picked. SetFolder
 * reads a folder into entries_ and builds one row per entry in the same order, which lets the
 * selection and double-click handlers find an entry by its row. A selection is mirrored as text in
 * the file name field, and Open uses the entries themselves while that text is unedited. Entering
 * a folder keeps the dialog open; accepted files reach ChooseFiles through chosen_.
 */
#include "organizer/importer/file_chooser_form.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "common/text_decoding.h"
#include "fileio/file_path.h"
#include "platform/application.h"
#include "platform/stored_text.h"
#include "ui_file_chooser_form.h"

namespace {

// Links are followed, so a link to a folder is listed and entered like a folder; a failed stat
// gives false.
bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Devices, sockets and folders do not pass, nor does a missing path; a link to a regular file
// does.
bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string Joined(const std::string& folder, const std::string& name) {
    // The test for a final "/" matters at the root: "/" and "tmp" give "/tmp".
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The names of a file name field: each between double quotes when any is quoted (as several
// chosen files are shown), else the whole text as one name.
std::vector<QString> TypedNames(const QString& text) {
    std::vector<QString> names;
    if (!text.contains(u'"')) {
        if (!text.isEmpty()) names.push_back(text);
        return names;
    }
    // Each round takes one quoted pair and moves on to the next opening quote. What lies between
    // pairs is ignored, and an opening quote without its partner ends the loop.
    for (qsizetype at = text.indexOf(u'"'); at >= 0;) {
        const qsizetype end = text.indexOf(u'"', at + 1);
        if (end < 0) break;
        if (end > at + 1) names.push_back(text.mid(at + 1, end - at - 1));
        at = text.indexOf(u'"', end + 1);
    }
    return names;
}

void ShowMessage(const std::string& text) {
    if (platform::Application* app = platform::Application::Instance()) app->messages().Show(text);
}

}  // namespace

std::vector<FolderEntry> ListFolder(const std::string& folder) {
    std::vector<FolderEntry> entries;
    DIR* dir = ::opendir(folder.c_str());
    // A folder that cannot be opened gives an empty list.
    if (dir == nullptr) return entries;
    while (const dirent* entry = ::readdir(dir)) {
        // Copied at once, because the next readdir may overwrite the entry.
        const std::string name = entry->d_name;
        // The test for a leading dot drops hidden names and also the "." and ".." that readdir
        // reports.
        if (name.empty() || name.front() == '.') continue;
        entries.push_back({name, IsFolder(Joined(folder, name))});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
        if (a.folder != b.folder) return a.folder;
        const int order = common::TextFromBytes(a.name).compare(common::TextFromBytes(b.name),
                                                                Qt::CaseInsensitive);
        // The bytes decide when the texts are equal apart from case: "A" comes before "a". The
        // sort thus gives one fixed order whatever order readdir used.
        return order != 0 ? order < 0 : a.name < b.name;
    });
    return entries;
}

TFileChooserForm::TFileChooserForm(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFileChooserForm>()) {
    ui_->setupUi(this);
    ui_->buttons->button(QDialogButtonBox::Open)->setDefault(true);
    ui_->upButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    // The button box's accepted signal goes to OpenClicked, which calls accept() itself once the
    // files are checked.
    connect(ui_->buttons, &QDialogButtonBox::accepted, this, [this] { OpenClicked(); });
    connect(ui_->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui_->upButton, &QToolButton::clicked, this,
            [this] { SetFolder(fileio::FolderOf(folder_)); });
    connect(ui_->fileList, &QTreeWidget::itemSelectionChanged, this,
            [this] { SelectionChanged(); });
    connect(ui_->fileList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { ItemDoubleClicked(item); });
    ui_->folderEdit->installEventFilter(this);
}

// Placed where the Ui class is complete, as the unique_ptr to it requires.
TFileChooserForm::~TFileChooserForm() = default;

std::vector<std::string> TFileChooserForm::ChooseFiles(const std::string& folder) {
    // The result of an earlier call must not remain; it is filled again just before accept().
    chosen_.clear();
    SetFolder(folder);
    ui_->fileNameEdit->setFocus();
    if (exec() != QDialog::Accepted) return {};
    return chosen_;
}

void TFileChooserForm::SetFolder(const std::string& folder) {
    folder_ = folder.empty() ? "/" : folder;
    // "/home/u/" becomes "/home/u", while "/" alone stays. Only one slash is taken off.
    if (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
    // entries_ must keep the order of the rows made below, since rows carry no link back to their
    // entry except their index.
    entries_ = ListFolder(folder_);
    ui_->folderEdit->setText(common::TextFromBytes(folder_));
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
    ui_->fileList->clear();
    for (const FolderEntry& entry : entries_) {
        auto* item = new QTreeWidgetItem(ui_->fileList);
        platform::SetStoredText(*item, 0, entry.name);
        item->setIcon(0, entry.folder ? folderIcon : fileIcon);
    }
    if (ui_->fileList->topLevelItemCount() > 0) {
        // Makes the first row current for the arrow keys but leaves it unselected, so the file
        // name field stays empty.
        ui_->fileList->setCurrentItem(ui_->fileList->topLevelItem(0),
                                      QItemSelectionModel::NoUpdate);
    }
    // Names selected in the previous folder must not be joined to the new folder_ by Open.
    selected_.clear();
    selectedText_.clear();
    ui_->fileNameEdit->clear();
}

std::string TFileChooserForm::PathOf(const std::string& name) const {
    return Joined(folder_, name);
}

void TFileChooserForm::SelectionChanged() {
    selected_.clear();
    for (int i = 0; i < ui_->fileList->topLevelItemCount(); ++i) {
        if (ui_->fileList->topLevelItem(i)->isSelected()) {
            selected_.push_back(entries_[static_cast<std::size_t>(i)]);
        }
    }
    // Files go together; a folder alone is entered by Open.
    const bool oneFolder = selected_.size() == 1 && selected_.front().folder;
    // A folder survives only when it is the sole selection; selected with a file, it is dropped
    // and the file's name is shown.
    std::erase_if(selected_, [oneFolder](const FolderEntry& e) { return e.folder && !oneFolder; });
    // Nothing usable is selected, so the field's text stays and Open treats it as typed.
    if (selected_.empty()) return;
    if (selected_.size() == 1) {
        selectedText_ = common::TextFromBytes(selected_.front().name);
    } else {
        selectedText_.clear();
        for (const FolderEntry& entry : selected_) {
            if (!selectedText_.isEmpty()) selectedText_ += u' ';
            // Selecting a and b shows both in quotes with a space between, which TypedNames can
            // read back after an edit.
            selectedText_ += u'"' + common::TextFromBytes(entry.name) + u'"';
        }
    }
    ui_->fileNameEdit->setText(selectedText_);
}

void TFileChooserForm::ItemDoubleClicked(QTreeWidgetItem* item) {
    const int index = ui_->fileList->indexOfTopLevelItem(item);
    if (index < 0) return;
    const FolderEntry& entry = entries_[static_cast<std::size_t>(index)];
    if (entry.folder) {
        // The path is a string of its own, so it outlives the entry that SetFolder discards.
        SetFolder(PathOf(entry.name));
        return;
    }
    chosen_ = {PathOf(entry.name)};
    accept();
}

std::string TFileChooserForm::PathOfTyped(const QString& name) const {
    if (name.startsWith(u'/')) return name.toStdString();
    for (const FolderEntry& entry : entries_) {
        // Matching by the decoded text finds the entry's real bytes, which the typed text could
        // not give back for a name that is not UTF-8.
        if (common::TextFromBytes(entry.name) == name) return PathOf(entry.name);
    }
    // No entry matches, so the text's UTF-8 form is joined to the folder; OpenClicked then checks
    // whether such a file exists.
    return PathOf(name.toStdString());
}

void TFileChooserForm::OpenClicked() {
    const QString text = ui_->fileNameEdit->text();
    std::vector<std::string> paths;
    // Both conditions are needed: the selection may have gone while its text remains, or the user
    // may have edited the text.
    if (!selected_.empty() && text == selectedText_) {
        for (const FolderEntry& entry : selected_) paths.push_back(PathOf(entry.name));
    } else {
        for (const QString& name : TypedNames(text)) paths.push_back(PathOfTyped(name));
    }
    if (paths.empty()) return;
    // A single folder is entered instead of being returned; along with other names it fails the
    // check for regular files below.
    if (paths.size() == 1 && IsFolder(paths.front())) {
        SetFolder(paths.front());
        return;
    }
    for (const std::string& path : paths) {
        if (!IsRegularFile(path)) {
            ShowMessage(path + "\nFile not found.");
            return;
        }
    }
    // Set after all paths have passed, so a refused choice leaves chosen_ as it was.
    chosen_ = std::move(paths);
    accept();
}

bool TFileChooserForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->folderEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The folder typed is listed; the dialog stays open. The folder shown, left as it
            // is, keeps its own bytes.
            const QString text = ui_->folderEdit->text();
            const std::string typed =
                text == common::TextFromBytes(folder_) ? folder_ : text.toStdString();
            if (IsFolder(typed)) {
                SetFolder(typed);
            } else {
                ShowMessage(typed + "\nFolder not found.");
            }
            // Returning true stops the key here; otherwise the dialog could press its default Open
            // button as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
