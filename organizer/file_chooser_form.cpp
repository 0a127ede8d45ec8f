/*
 * Lists one folder at a time in a modal dialog and returns the paths of the files picked there.
 * SetFolder fills the list and keeps its rows in the order of entries_, so a row's index finds the
 * entry's own bytes. Selecting rows writes their names into the file name field and remembers that
 * text; Open compares the two to choose between the entries' bytes and a reading of what was
 * typed. Opening a folder relists and leaves the dialog open, while picking files sets chosen_ and
 * accepts, after which ChooseFiles returns it.
 */
#include "organizer/file_chooser_form.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "common/text_decoding.h"
#include "common/visible_controls.h"
#include "fileio/file_env.h"
#include "fileio/file_path.h"
#include "platform/application.h"
#include "platform/stored_text.h"
#include "ui_file_chooser_form.h"

namespace {

// stat follows links, so a link to a folder counts as a folder. A path that is missing or cannot
// be examined gives false.
bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// "/" and "etc" give "/etc", not "//etc"; "/home" and "a" give "/home/a". An empty folder leaves
// the name as it is.
std::string Joined(const std::string& folder, const std::string& name) {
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
    // For "a.txt" "b c.txt" in quotes this yields a.txt and b c.txt. Text outside the quotes is
    // skipped, an empty pair gives no name, and a quote left open ends the scan.
    for (qsizetype at = text.indexOf(u'"'); at >= 0;) {
        const qsizetype end = text.indexOf(u'"', at + 1);
        if (end < 0) break;
        if (end > at + 1) names.push_back(text.mid(at + 1, end - at - 1));
        at = text.indexOf(u'"', end + 1);
    }
    return names;
}

// A name or path as the chooser shows it: by the text rule, on one line, every control
// character visible.
QString ShownName(const std::string& bytes) {
    return common::WithVisibleControls(common::TextFromBytes(bytes));
}

void ShowMessage(const std::string& text) {
    // Without an application instance the message is dropped.
    if (platform::Application* app = platform::Application::Instance()) app->messages().Show(text);
}

}  // namespace

FolderListing ListFolder(fileio::FileEnv& env, const std::string& folder, bool showHidden) {
    FolderListing listing;
    std::vector<std::string> names;
    try {
        names = env.List(folder);
    } catch (const fileio::FileSystemError& e) {
        // The caller tells a failure from an empty folder by this code, since entries is empty in
        // both cases.
        listing.error = e.code();
        return listing;
    }
    for (const std::string& name : names) {
        if (name.empty() || (name.front() == '.' && !showHidden)) continue;
        listing.entries.push_back({name, IsFolder(Joined(folder, name))});
    }
    std::sort(listing.entries.begin(), listing.entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) {
                  if (a.folder != b.folder) return a.folder;
                  const int order = common::TextFromBytes(a.name).compare(
                      common::TextFromBytes(b.name), Qt::CaseInsensitive);
                  // Names that differ only by case, or whose bytes decode to the same text, are
                  // ordered by their bytes, so different names never compare as equal and the
                  // order stays the same at each listing.
                  return order != 0 ? order < 0 : a.name < b.name;
              });
    return listing;
}

std::string ExpandHome(const std::string& typed) {
    if (typed.empty() || typed.front() != '~') return typed;
    const std::size_t slash = typed.find('/');
    // In "~bob/x" the slash is at 4, so three characters from 1 give "bob"; "~/x" gives an empty
    // name. With no slash the count is npos and the rest of the text is taken.
    const std::string user = typed.substr(1, slash == std::string::npos ? slash : slash - 1);
    std::string home;
    // HOME counts for a plain "~" alone. When it is unset or empty, the password database is asked
    // for the effective user; "~name" goes there directly.
    if (user.empty()) {
        const char* env = std::getenv("HOME");
        if (env != nullptr && *env != '\0') home = env;
    }
    if (home.empty()) {
        const passwd* entry = user.empty() ? ::getpwuid(::geteuid()) : ::getpwnam(user.c_str());
        if (entry == nullptr || entry->pw_dir == nullptr) return typed;
        home = entry->pw_dir;
    }
    return slash == std::string::npos ? home : Joined(home, typed.substr(slash + 1));
}

std::string NormalFolder(const std::string& path) {
    // This works on the text alone: "/a/b/../c/" becomes "/a/c/", and the loop below then takes
    // off the last slash but leaves a lone "/".
    std::string lexical = std::filesystem::path(path).lexically_normal().string();
    while (lexical.size() > 1 && lexical.back() == '/') lexical.pop_back();
    if (lexical.empty()) lexical = ".";
    struct stat asTyped {};
    struct stat asCut {};
    // With nothing to compare against, the cut path is good enough: listing it then reports the
    // cause.
    if (::stat(path.c_str(), &asTyped) != 0) return lexical;
    // The same device and inode mean the same folder. If /a/link leads to /x/y, "/a/link/.." is
    // cut to "/a" but really names /x, so the test fails and the real path is taken.
    if (::stat(lexical.c_str(), &asCut) == 0 && asCut.st_dev == asTyped.st_dev &&
        asCut.st_ino == asTyped.st_ino) {
        return lexical;
    }
    // realpath allocates its result with malloc, hence the free as deleter; null means failure and
    // falls back to the cut path.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : lexical;
}

TFileChooserForm::TFileChooserForm(fileio::FileEnv& env, QWidget* parent)
    : QDialog(parent), env_(env), ui_(std::make_unique<Ui::TFileChooserForm>()) {
    ui_->setupUi(this);
    // Return in the file name field presses Open; in the folder field eventFilter takes the key
    // first.
    ui_->buttons->button(QDialogButtonBox::Open)->setDefault(true);
    ui_->upButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    // Open does not accept the dialog directly: OpenClicked decides whether to close, enter a
    // folder or report a missing file.
    connect(ui_->buttons, &QDialogButtonBox::accepted, this, [this] { OpenClicked(); });
    connect(ui_->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui_->upButton, &QToolButton::clicked, this,
            [this] { SetFolder(fileio::FolderOf(folder_)); });
    connect(ui_->fileList, &QTreeWidget::itemSelectionChanged, this,
            [this] { SelectionChanged(); });
    connect(ui_->fileList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { ItemDoubleClicked(item); });
    // Hidden files come and go with the box, or with Ctrl+H wherever the focus is, as in the
    // desktop's own file dialogs.
    connect(ui_->hiddenBox, &QCheckBox::toggled, this, [this] { SetFolder(folder_); });
    // The key is taken in the fields and the list before they see it, so it works also where
    // the window system does not make the dialog the active window.
    ui_->folderEdit->installEventFilter(this);
    ui_->fileNameEdit->installEventFilter(this);
    ui_->fileList->installEventFilter(this);
    ui_->hiddenBox->installEventFilter(this);
}

// Defined here because the header only declares the Ui class, and unique_ptr needs the complete
// type to delete it.
TFileChooserForm::~TFileChooserForm() = default;

std::vector<std::string> TFileChooserForm::ChooseFiles(const std::string& folder) {
    chosen_.clear();
    // An empty folder_ marks the first listing, so SetFolder takes the starting folder even if it
    // cannot be read, rather than staying in one from an earlier call.
    folder_.clear();
    SetFolder(folder);
    ui_->fileNameEdit->setFocus();
    if (exec() != QDialog::Accepted) return {};
    return chosen_;
}

bool TFileChooserForm::SetFolder(const std::string& folder) {
    const std::string next = NormalFolder(folder.empty() ? "/" : folder);
    // Listed before any member changes, so that a failure can leave the folder shown untouched.
    FolderListing listing = ListFolder(env_, next, ui_->hiddenBox->isChecked());
    if (listing.error != 0) {
        ShowMessage(next + "\nThe folder cannot be read: " + fileio::ErrorText(listing.error) +
                    ".");
        // The folder shown stays; there is none before the first.
        if (!folder_.empty()) return false;
    }
    folder_ = next;
    // Rows are added below in this same order; SelectionChanged and ItemDoubleClicked index
    // entries_ by row, so sorting or filtering the widget alone would pick wrong files.
    entries_ = std::move(listing.entries);
    ui_->folderEdit->setText(ShownName(folder_));
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
    ui_->fileList->clear();
    for (const FolderEntry& entry : entries_) {
        auto* item = new QTreeWidgetItem(ui_->fileList);
        // The row takes its bytes from entries_; the text only shows them.
        item->setText(0, ShownName(entry.name));
        item->setIcon(0, entry.folder ? folderIcon : fileIcon);
    }
    if (ui_->fileList->topLevelItemCount() > 0) {
        // NoUpdate gives the keyboard a starting row without selecting it, so no name is put into
        // the field.
        ui_->fileList->setCurrentItem(ui_->fileList->topLevelItem(0),
                                      QItemSelectionModel::NoUpdate);
    }
    // The old selection belongs to the folder just left; kept, its names would be joined to the
    // new folder by Open.
    selected_.clear();
    selectedText_.clear();
    ui_->fileNameEdit->clear();
    return listing.error == 0;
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
    // Two files and a folder selected leave the two files; two folders leave nothing.
    std::erase_if(selected_, [oneFolder](const FolderEntry& e) { return e.folder && !oneFolder; });
    // The field keeps its text here. With selected_ empty, Open reads that text as typed.
    if (selected_.empty()) return;
    if (selected_.size() == 1) {
        selectedText_ = ShownName(selected_.front().name);
    } else {
        selectedText_.clear();
        for (const FolderEntry& entry : selected_) {
            if (!selectedText_.isEmpty()) selectedText_ += u' ';
            // The quoted form is the one TypedNames splits, so the user can edit the list and
            // still open several files.
            selectedText_ += u'"' + ShownName(entry.name) + u'"';
        }
    }
    ui_->fileNameEdit->setText(selectedText_);
}

void TFileChooserForm::ItemDoubleClicked(QTreeWidgetItem* item) {
    const int index = ui_->fileList->indexOfTopLevelItem(item);
    if (index < 0) return;
    const FolderEntry& entry = entries_[static_cast<std::size_t>(index)];
    if (entry.folder) {
        // PathOf builds a new string before SetFolder replaces entries_, to which entry refers.
        SetFolder(PathOf(entry.name));
        return;
    }
    chosen_ = {PathOf(entry.name)};
    accept();
}

std::string TFileChooserForm::PathOfTyped(const QString& name) const {
    if (name.startsWith(u'/')) return name.toStdString();
    for (const FolderEntry& entry : entries_) {
        // Both the plain decoded name and the form with visible controls match, and the entry's
        // bytes are used. Entries are tried before "~" is expanded, so a file here named "~x" wins
        // over a home folder.
        if (common::TextFromBytes(entry.name) == name || ShownName(entry.name) == name)
            return PathOf(entry.name);
    }
    return PathOfTypedFolder(name);
}

std::string TFileChooserForm::PathOfTypedFolder(const QString& text) const {
    const std::string typed = ExpandHome(text.toStdString());
    // In folder "/a", "b" gives "/a/b". A "~name" of no user comes back unexpanded and is likewise
    // taken as a name in the folder.
    return typed.starts_with('/') ? typed : PathOf(typed);
}

void TFileChooserForm::OpenClicked() {
    const QString text = ui_->fileNameEdit->text();
    std::vector<std::string> paths;
    // Unedited text stands for the selected entries, whose bytes may not survive a trip through
    // the shown text. Any edit makes the text count instead.
    if (!selected_.empty() && text == selectedText_) {
        for (const FolderEntry& entry : selected_) paths.push_back(PathOf(entry.name));
    } else {
        for (const QString& name : TypedNames(text)) paths.push_back(PathOfTyped(name));
    }
    if (paths.empty()) return;
    if (paths.size() == 1 && IsFolder(paths.front())) {
        SetFolder(paths.front());
        return;
    }
    // One bad path stops the whole choice and keeps the dialog open. A folder among several names
    // fails here too.
    for (const std::string& path : paths) {
        if (!IsRegularFile(path)) {
            ShowMessage(path + "\nFile not found.");
            return;
        }
    }
    chosen_ = std::move(paths);
    accept();
}

bool TFileChooserForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        const auto* keys = static_cast<QKeyEvent*>(event);
        // The modifiers must be exactly Ctrl, so Ctrl+Shift+H passes through.
        if (keys->key() == Qt::Key_H && keys->modifiers() == Qt::ControlModifier) {
            // Taken here, before a field can read it as an edit key.
            if (event->type() == QEvent::ShortcutOverride) {
                // Qt asks with ShortcutOverride before the key press; accepting it makes the key
                // arrive as a KeyPress, which then toggles the box. Toggling here as well would
                // undo itself.
                event->accept();
            } else {
                ui_->hiddenBox->toggle();
            }
            return true;
        }
    }
    if (watched == ui_->folderEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The folder typed is listed; the dialog stays open. The folder shown, left as it
            // is, keeps its own bytes.
            const QString text = ui_->folderEdit->text();
            const std::string typed =
                text == ShownName(folder_) ? folder_ : PathOfTypedFolder(text);
            if (IsFolder(typed)) {
                SetFolder(typed);
            } else {
                ShowMessage(typed + "\nFolder not found.");
            }
            // Taking the key keeps Return from also pressing the default Open button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
