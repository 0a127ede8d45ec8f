#include "desktop/applicata.h"

#include <unistd.h>

#include <QApplication>
#include <QStyle>
#include <QToolTip>
#include <QVariant>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

#include "desktop/duplicate_error.h"
#include "desktop/hand_over_client.h"
#include "desktop/hand_over_macro.h"
#include "desktop/hand_over_server.h"
#include "desktop/hint_pause_style.h"
#include "desktop/instance_gate.h"
#include "desktop/instance_slot.h"
#include "desktop/private_folder.h"
#include "desktop/window_front.h"
#include "platform/application.h"

namespace desktop {
namespace {

// The application object remembers its component, so "one per process" needs no global.
constexpr char kComponentProperty[] = "desktop.TApplicata";
// The application's hint text; the platform's application object has no field of its own.
constexpr char kHintProperty[] = "hint";
// Slots beyond the allowed ones are taken by extra instances that go on running.
constexpr int kMaxSlots = 32;

std::string RandomProgramID() {
    std::mt19937 generator(static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<int> letter(0, 23);  // A to X
    std::string id;
    for (int i = 0; i < 10; ++i) id.push_back(static_cast<char>('A' + letter(generator)));
    return id;
}

std::vector<std::string> CommandLineParameters() {
    std::vector<std::string> parameters;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i)
        parameters.push_back(arguments[i].toStdString());
    return parameters;
}

}  // namespace

TApplicata::TApplicata(platform::Application& app) : TApplicata(app, Meeting{{}, ::geteuid()}) {}

TApplicata::TApplicata(platform::Application& app, Meeting meeting)
    : app_(app), meeting_(std::move(meeting)), programID_(RandomProgramID()) {
    if (!app_.property(kComponentProperty).isNull()) throw TDuplicateError();
    app_.setProperty(kComponentProperty, QVariant::fromValue(static_cast<void*>(this)));
}

TApplicata::~TApplicata() {
    server_.reset();
    slot_.reset();
    app_.setProperty(kComponentProperty, QVariant());
}

bool TApplicata::Serving() const {
    return server_ != nullptr && server_->IsListening();
}

void TApplicata::ApplySettings() {
    if (!hint_.empty()) app_.setProperty(kHintProperty, QString::fromStdString(hint_));

    QPalette tips = QToolTip::palette();
    if (tips.color(QPalette::ToolTipBase) != hintColor_) {
        tips.setColor(QPalette::ToolTipBase, hintColor_);
        QToolTip::setPalette(tips);
    }
    QStyle* style = QApplication::style();
    if (style->styleHint(QStyle::SH_ToolTip_WakeUpDelay) != hintPause_) {
        if (auto* own = qobject_cast<HintPauseStyle*>(style)) {
            own->SetPause(hintPause_);
        } else {
            QApplication::setStyle(new HintPauseStyle(hintPause_));
        }
    }
    if (app_.ShowHints() != showHint_) app_.SetShowHints(showHint_);
    if (app_.HelpFile() != helpFile_) app_.SetHelpFile(helpFile_);
    if (app_.Title() != title_) app_.SetTitle(title_);
    QApplication::setWindowIcon(icon_);
}

bool TApplicata::Start() {
    return Start(CommandLineParameters());
}

bool TApplicata::Start(const std::vector<std::string>& parameters) {
    ApplySettings();
    if (meeting_.folder.empty()) {
        const MeetingPlace place = FindMeetingFolderOfUser();
        meeting_.folder = place.folder;
        // Said once, on the error output where the session's log keeps it: the program runs
        // all the same, and a box at every start would only be in the way.
        std::string refused;
        for (const std::string& reason : place.refused) {
            refused += (refused.empty() ? "" : "; ") + reason;
        }
        if (place.folder.empty()) {
            std::fprintf(stderr, "%s: single instance is off, each start runs on its own: %s\n",
                         title_.c_str(), refused.c_str());
        } else if (!refused.empty()) {
            std::fprintf(stderr, "%s: %s; the instances meet in %s instead\n", title_.c_str(),
                         refused.c_str(), place.folder.c_str());
        }
    }
    if (meeting_.folder.empty()) {
        // Nowhere private to meet: better one instance too many than a program that never
        // starts.
        instanceCount_ = 1;
        return true;
    }
    slot_ = std::make_unique<InstanceSlot>(meeting_.folder, ProgramKey(programID_));
    int allowed = std::clamp(allowedInstances_, 0, kMaxSlots);
    if (Serve(0, allowed)) {
        instanceCount_ = static_cast<uint16_t>(std::max(slot_->Number(), 0) + 1);
        return true;
    }
    instanceCount_ = static_cast<uint16_t>(allowed + 1);

    if (OnSecondInstance) OnSecondInstance(*this);
    bool restore =
        foundAction_ == TFoundAction::faRestoreAndQuit || foundAction_ == TFoundAction::faRestore;
    HandOver(parameters, restore);
    if (foundAction_ == TFoundAction::faRestoreAndQuit || foundAction_ == TFoundAction::faQuit) {
        return false;
    }
    Serve(allowed, kMaxSlots);
    return true;
}

bool TApplicata::Serve(int first, int last) {
    // Under the gate, so a start that comes after finds the socket of every slot it sees held.
    InstanceGate gate(slot_->GatePath());
    if (!slot_->TryAcquire(first, last)) return false;
    server_ = std::make_unique<HandOverServer>(
        meeting_.uid, [this](const std::vector<std::string>& lines) { ExecuteMacro(lines); });
    const std::string socketPath = slot_->SocketPath(slot_->Number());
    if (!server_->Listen(socketPath)) {
        // A slot that serves nothing would make every later start hand over into the void and
        // end: give it up, so that each start runs on its own, and say why.
        std::fprintf(stderr, "%s: later starts cannot reach this one (%s: %s)\n", title_.c_str(),
                     socketPath.c_str(), server_->ErrorText().c_str());
        server_.reset();
        slot_->Release();
    }
    return true;
}

void TApplicata::HandOver(const std::vector<std::string>& parameters, bool restore) {
    if (parameters.empty() && !restore) return;
    // Failures are not reported: the start goes on as if the running instance had answered.
    HandOverClient client;
    for (int slot = 0; slot < kMaxSlots && !client.IsConnected(); ++slot) {
        client.Connect(slot_->SocketPath(slot), meeting_.uid);
    }
    if (!client.IsConnected()) return;
    if (!parameters.empty()) client.Send(ParametersMacro(paramPassing_, parameters));
    if (restore) client.Send(MacroText({kRestoreCommand}));
    client.Finish();
}

void TApplicata::ExecuteMacro(const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    const std::string& command = lines.front();
    std::vector<std::string> parameters(lines.begin() + 1, lines.end());
    platform::Guard([&] {
        if (command == kParamsCommand && OnParams) OnParams(*this, parameters);
        if (command == kParamCommand && OnParam) {
            for (const std::string& parameter : parameters) OnParam(*this, parameter);
        }
        if (command == kRestoreCommand) BringToFront(mainWindow_);
    });
}

}  // namespace desktop
