// The single-instance component of a program: applies the program's title, hints, help file
// and icon to the application object, makes sure no more instances of the program run than
// allowed, and lets a later start hand its command-line parameters to the running instance
// and bring it to the front.
//
// The program block makes it right after the application object, sets its properties and
// calls Start() before it builds any window:
//
//     platform::Application app(argc, argv);
//     desktop::TApplicata applicata(app);
//     applicata.SetTitle("Corrim Vesk Organizer");
//     applicata.SetProgramID(desktop::kOrganizerProgramID);
//     ...
//     if (!applicata.Start()) return 0;  // handed over to the running instance
//     TForm1 form(...);
//     applicata.SetMainWindow(&form);
#pragma once

#include <sys/types.h>

#include <QColor>
#include <QIcon>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/applicata_types.h"

namespace platform {
class Application;
}

namespace desktop {

class HandOverServer;
class InstanceSlot;

class TApplicata {
  public:
    using TOnSecondInstanceEvent = std::function<void(TApplicata& sender)>;
    using TParamsEvent =
        std::function<void(TApplicata& sender, const std::vector<std::string>& parameters)>;
    using TParamEvent = std::function<void(TApplicata& sender, const std::string& parameter)>;

    // Where instances meet, and as whom; the defaults are the user's own runtime folder and
    // effective user id. Tests put their own folder here.
    struct Meeting {
        std::string folder;  // ends with "/"; empty: found at Start()
        uid_t uid;
    };

    // Throws TDuplicateError when `app` already has one. ProgramID starts as ten random
    // letters A to X.
    explicit TApplicata(platform::Application& app);
    TApplicata(platform::Application& app, Meeting meeting);
    ~TApplicata();
    TApplicata(const TApplicata&) = delete;
    TApplicata& operator=(const TApplicata&) = delete;

    // Applies the settings, then decides whether this is an extra instance. An extra instance
    // fires OnSecondInstance, hands its parameters over, brings the running instance to the
    // front as FoundAction says, and returns false when FoundAction ends it: the program then
    // exits with code 0 at once. True: this instance goes on and takes hand-overs.
    bool Start();
    // Start() with these parameters in place of the command line's.
    bool Start(const std::vector<std::string>& parameters);

    // Copies the settings onto the application object.
    virtual void ApplySettings();

    // The window a later start brings to the front (a modal dialog open over it comes
    // first). Without one, the active or first shown top-level window is taken.
    void SetMainWindow(QWidget* window) { mainWindow_ = window; }

    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint) { hint_ = hint; }
    const QColor& HintColor() const { return hintColor_; }
    void SetHintColor(const QColor& color) { hintColor_ = color; }
    int32_t HintPause() const { return hintPause_; }
    void SetHintPause(int32_t ms) { hintPause_ = ms; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool on) { showHint_ = on; }
    const std::string& HelpFile() const { return helpFile_; }
    void SetHelpFile(const std::string& name) { helpFile_ = name; }
    const QIcon& Icon() const { return icon_; }
    void SetIcon(const QIcon& icon) { icon_ = icon; }
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }
    const std::string& ProgramID() const { return programID_; }
    void SetProgramID(const std::string& id) { programID_ = id; }
    // The instances running when Start() decided, this one included.
    uint16_t InstanceCount() const { return instanceCount_; }
    int32_t AllowedInstances() const { return allowedInstances_; }
    void SetAllowedInstances(int32_t count) { allowedInstances_ = count; }
    TParamPassing ParamPassing() const { return paramPassing_; }
    void SetParamPassing(TParamPassing passing) { paramPassing_ = passing; }
    TFoundAction FoundAction() const { return foundAction_; }
    void SetFoundAction(TFoundAction action) { foundAction_ = action; }
    // True while this instance takes hand-overs.
    bool Serving() const;

    // Fired in the running instance for each hand-over: all parameters at once...
    TParamsEvent OnParams;
    // ...or one call per parameter.
    TParamEvent OnParam;
    // Fired in an extra instance before it hands over.
    TOnSecondInstanceEvent OnSecondInstance;

    // A hand-over macro as it arrived, split into lines.
    void ExecuteMacro(const std::vector<std::string>& lines);

  private:
    bool Serve(int first, int last);
    void HandOver(const std::vector<std::string>& parameters, bool restore);

    platform::Application& app_;
    Meeting meeting_;
    std::string hint_;
    QColor hintColor_{0xFF, 0xFF, 0x80};
    int32_t hintPause_ = 800;
    bool showHint_ = true;
    std::string helpFile_;
    QIcon icon_;
    std::string title_;
    std::string programID_;
    uint16_t instanceCount_ = 0;
    int32_t allowedInstances_ = 1;
    TParamPassing paramPassing_ = TParamPassing::ppOneTurn;
    TFoundAction foundAction_ = TFoundAction::faRestoreAndQuit;
    QPointer<QWidget> mainWindow_;
    std::unique_ptr<InstanceSlot> slot_;
    std::unique_ptr<HandOverServer> server_;
};

}  // namespace desktop
