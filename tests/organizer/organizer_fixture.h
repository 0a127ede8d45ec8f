// A main window on the offscreen platform over temporary data and settings folders, with a
// clock that stands still and message boxes that the test scripts.
#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QListView>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../common/temp_dir.h"
#include "../platform/scripted_messages.h"
#include "common/date_time_text.h"
#include "common/document_header.h"
#include "common/document_record.h"
#include "common/link_repository.h"
#include "organizer/categories/categories_controller.h"
#include "organizer/commands/hot_keys_controller.h"
#include "organizer/commands/tray_controller.h"
#include "organizer/documents/document_list_state.h"
#include "organizer/documents/documents_controller.h"
#include "organizer/editor_pane/editor_controller.h"
#include "organizer/importer/importer_controller.h"
#include "organizer/links/links_controller.h"
#include "organizer/mail/mail_controller.h"
#include "organizer/options/options_controller.h"
#include "organizer/reminders/reminders_controller.h"
#include "organizer/search/search_controller.h"
#include "organizer/templates/templates_controller.h"
#include "organizer/text_commands/clipboard_controller.h"
#include "organizer/text_commands/editing_area.h"
#include "organizer/whois/whois_controller.h"
#include "organizer/window/main_form.h"
#include "platform/application.h"
#include "platform/fake_clock.h"
#include "store/qdb.h"

namespace organizer_testing {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The start time of every test: 5 March 2024, 14:30:15.
inline QDateTime StartTime() {
    return QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15));
}

class OrganizerTest : public ::testing::Test {
  protected:
    OrganizerTest() {
        std::filesystem::create_directories(DataFolder());
        std::filesystem::create_directories(dir_.File("config"));
        std::filesystem::create_directories(dir_.File("private"));
        platform::Application::Instance()->SetMessages(&messages_);
    }
    ~OrganizerTest() override {
        if (form_ != nullptr && form_->isVisible()) form_->close();
        form_.reset();
        platform::Application::Instance()->SetMessages(nullptr);
    }

    std::string DataFolder() const { return dir_.File("data") + "/"; }
    std::string DatabaseFile() const { return DataFolder() + "corrim.db"; }
    std::string TreeFile() const { return DataFolder() + "corrim.tre"; }
    std::string KeyFile() const { return DataFolder() + "corrim.key"; }
    std::string SettingsFile() const { return dir_.File("config") + "/CV.INI"; }

    TForm1& MakeForm() {
        OrganizerContext context;
        context.programDir = dir_.File("program") + "/";
        context.dataFolder = DataFolder();
        context.settingsFile = SettingsFile();
        context.clock = &clock_;
        context.fileEnv = fileEnv_;
        context.locale = locale_;
        context.onClosed = [this] { ++closedCount_; };
        context.sounds = sounds_;
        context.printers = printers_;
        context.dictionaryFolders = dictionaryFolders_;
        context.rasLibrary = rasLibrary_;
        context.lockFolder = dir_.File("private");
        context.lockWait = lockWait_;
        form_ = std::make_unique<TForm1>(std::move(context));
        return *form_;
    }
    // Makes the window and shows it, which reads every file.
    TForm1& Start() {
        MakeForm().show();
        return *form_;
    }
    // Starts and waits until the window is active and its queued first steps (the first
    // document opened, the commands enabled) have run, as a user finds it.
    TForm1& StartActive() {
        Start();
        form_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        return *form_;
    }

    template <typename T>
    T* Find(const char* name) const {
        return form_->findChild<T*>(name);
    }
    QTreeWidget& Tree() const { return *Find<QTreeWidget>("TreeView1"); }
    // The document list: its view, its rows and the state around them.
    QTreeView& List() const { return *Find<QTreeView>("PZListView"); }
    DocumentListState& ListState() const { return form_->ListState(); }
    DocumentListModel& Rows() const { return ListState().Model(); }
    int RowCount() const { return Rows().rowCount(); }
    // The text a row's cell shows.
    QString Shown(int row, int column = kNameColumn) const {
        return Rows().index(row, column).data().toString();
    }
    // The first row showing that name; -1 for none.
    int RowShowing(const QString& name) const {
        for (int row = 0; row < RowCount(); ++row) {
            if (Shown(row) == name) return row;
        }
        return -1;
    }
    // Where a row is on the list's viewport, scrolled into view first.
    QPoint RowCenter(int row) const {
        const QModelIndex index = Rows().index(row, 0);
        List().scrollTo(index);
        return List().visualRect(index).center();
    }
    // The names the selected rows show, in list order.
    std::vector<QString> SelectedShown() const {
        std::vector<QString> names;
        for (int row : ListState().SelectedRows()) names.push_back(Shown(row));
        return names;
    }
    // The rows of the tray's "URL List" menu: the caption and the tip (the link) of each.
    std::vector<std::pair<std::string, std::string>> URLMenuRows() const {
        std::vector<std::pair<std::string, std::string>> rows;
        const QAbstractItemModel& model = *Find<QListView>("UrlListView")->model();
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row, 0);
            rows.emplace_back(index.data().toString().toStdString(),
                              index.data(Qt::ToolTipRole).toString().toStdString());
        }
        return rows;
    }

    // Stores records under their keys, as the programs do.
    void StoreRecords(const std::vector<std::pair<std::string, std::string>>& records) {
        store::TQDB db;
        db.SetFileName(DatabaseFile());
        for (const auto& [key, value] : records) db.AddItem(value, key);
        db.Close();
    }
    static std::string Record(const std::string& name, const std::string& text = "") {
        common::DocumentHeader header;
        header.name = name;
        header.modified = header.created = common::FromQDateTime(StartTime().addDays(-1));
        header.topLine = 0;
        return common::EncodeDocumentRecord(common::BuildHeaderText(header), text);
    }
    // links.db as another program uses it, for the links a test stores or reads itself.
    common::LinkRepository OtherLinks() {
        return common::LinkRepository([] { return std::make_unique<store::TQDB>(); }, nullptr,
                                      locks_, DataFolder() + "links.db");
    }
    std::vector<std::string> StoredKeys() {
        store::TQDB db;
        db.SetFileName(DatabaseFile());
        std::vector<std::string> keys;
        db.ListKeys(keys);
        db.Close();
        return keys;
    }
    std::string StoredValue(const std::string& key) {
        store::TQDB db;
        db.SetFileName(DatabaseFile());
        std::string value;
        if (db.LocateKey(key)) db.ReadItem(value);
        db.Close();
        return value;
    }

    TempDir dir_;
    // The file system the window's databases go through; a test may put in a failing one.
    fileio::FileEnv* fileEnv_ = &fileio::FileEnv::Default();
    platform::FakeClock clock_{StartTime()};
    platform::ScriptedMessages messages_;
    std::unique_ptr<TForm1> form_;
    int closedCount_ = 0;
    // How long the window waits for another program's hold of a database.
    std::chrono::milliseconds lockWait_ = fileio::DatabaseLocks::kWait;
    // Another program's way of locking the databases, for what a test stores itself.
    fileio::DatabaseLocks locks_{fileio::FileEnv::Default(), {}, {}};
    platform::SoundPlayer* sounds_ = nullptr;  // none: silent
    text_engines::PrinterFactory printers_;    // none: the system's default printer
    QLocale locale_{QLocale::English, QLocale::UnitedStates};
    std::vector<std::string> dictionaryFolders_;  // none: the system's
    // Where dial-up networking is loaded from: by default a library no system has.
    std::string rasLibrary_ = "rasapi32.dll";
};

// The names of a tree, one line per category, indented by level.
inline std::string TreeOutline(const QTreeWidget& tree) {
    std::string out;
    auto walk = [&](auto&& self, QTreeWidgetItem* item, int level) -> void {
        out +=
            std::string(static_cast<std::size_t>(level), ' ') + item->text(0).toStdString() + "\n";
        for (int i = 0; i < item->childCount(); ++i) self(self, item->child(i), level + 1);
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i) walk(walk, tree.topLevelItem(i), 0);
    return out;
}

}  // namespace organizer_testing
