// A tiny program with the single-instance component, started by the tests as real processes.
// It prints "RUNNING <instance count>" once it goes on as an instance, and one line per
// hand-over: "PARAMS" or "PARAM" followed by each parameter in brackets. SIGTERM ends it.
// PROBE_PROGRAM_ID, PROBE_ALLOWED and PROBE_PASSING ("separate") set the component up.
#include <unistd.h>

#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "desktop/applicata.h"
#include "platform/application.h"

namespace {

std::string Env(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : fallback;
}

void Print(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
    platform::Application app(argc, argv);
    desktop::TApplicata applicata(app);
    applicata.SetTitle("Instance Probe");
    applicata.SetProgramID(Env("PROBE_PROGRAM_ID", "PROBEPROBE"));
    applicata.SetAllowedInstances(std::atoi(Env("PROBE_ALLOWED", "1").c_str()));
    if (Env("PROBE_PASSING", "") == "separate") {
        applicata.SetParamPassing(desktop::TParamPassing::ppSeparate);
    }
    applicata.OnParams = [](desktop::TApplicata&, const std::vector<std::string>& parameters) {
        std::string line = "PARAMS";
        for (const std::string& p : parameters) line += "[" + p + "]";
        Print(line);
    };
    applicata.OnParam = [](desktop::TApplicata&, const std::string& parameter) {
        Print("PARAM[" + parameter + "]");
    };
    if (!applicata.Start()) return 0;

    QWidget window;
    applicata.SetMainWindow(&window);
    window.show();
    Print("RUNNING " + std::to_string(applicata.InstanceCount()));
    return app.exec();
}
