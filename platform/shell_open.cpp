#include "platform/shell_open.h"

#include <QProcess>
#include <QString>

namespace platform {

bool OpenWithDesktop(const std::string& target, const std::string& workingFolder) {
    return QProcess::startDetached("xdg-open", {QString::fromStdString(target)},
                                   QString::fromStdString(workingFolder));
}

}  // namespace platform
