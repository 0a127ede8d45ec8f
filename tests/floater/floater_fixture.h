// A floater window on the offscreen platform with its own data and settings folders, scripted
// message boxes and a recording sound player.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <filesystem>
#include <fstream>
#include <memory>

#include "common/temp_dir.h"
#include "floater/importer/define_data_form.h"
#include "floater/window/floater_form.h"
#include "platform/application.h"
#include "platform/fake_clock.h"
#include "platform/scripted_messages.h"

namespace floater_testing {

// Enters the widget, moves over it and drops there, as Qt delivers a drag; what the drag's
// source is told of the drop.
inline Qt::DropAction DragAndDrop(QWidget* target, const QMimeData& data, QPoint at = {10, 10}) {
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

class RecordingSounds : public platform::SoundPlayer {
  public:
    void Play(const std::string& name) override { played.push_back(name); }
    std::vector<std::string> played;
};

class FloaterTest : public ::testing::Test {
  protected:
    FloaterTest() {
        std::filesystem::create_directories(DataFolder());
        platform::Application::Instance()->SetMessages(&messages_);
    }
    ~FloaterTest() override {
        importer_.reset();
        if (form_ != nullptr && form_->isVisible()) form_->close();
        form_.reset();
        platform::Application::Instance()->SetMessages(nullptr);
    }

    std::string DataFolder() const { return dir_.File("data") + "/"; }
    std::string SettingsFile() const { return dir_.File("CV.INI"); }
    void WriteFile(const std::string& path, const std::string& bytes) const {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string ReadFile(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TFloaterForm& Start() {
        FloaterContext context;
        context.programDir = dir_.File("program") + "/";
        context.dataFolder = DataFolder();
        context.settingsFile = SettingsFile();
        context.fileEnv = fileEnv_;
        context.clock = &clock_;
        context.sounds = &sounds_;
        context.onClosed = [this] { ++closed_; };
        context.lockFolder = dir_.File("private");
        context.lockWait = lockWait_;
        form_ = std::make_unique<TFloaterForm>(std::move(context));
        importer_ = std::make_unique<TDefineDataForm>(form_->TreeView1(), form_->FolderIcon(),
                                                      form_->Documents(), form_->LockWaiting());
        form_->SetImporter(importer_.get());
        form_->show();
        QApplication::processEvents();
        return *form_;
    }
    // Lets queued work (boxes shown after a drop) run.
    static void Settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }

    TempDir dir_;
    platform::FakeClock clock_{QDateTime(QDate(2000, 1, 1), QTime(12, 0))};
    RecordingSounds sounds_;
    platform::ScriptedMessages messages_;
    // The file system the window goes through; a test may put its own in before Start.
    fileio::FileEnv* fileEnv_ = &fileio::FileEnv::Default();
    // How long the window waits for the other program's hold of a database; set before Start.
    std::chrono::milliseconds lockWait_{50};
    std::unique_ptr<TFloaterForm> form_;
    std::unique_ptr<TDefineDataForm> importer_;
    int closed_ = 0;
};

}  // namespace floater_testing
