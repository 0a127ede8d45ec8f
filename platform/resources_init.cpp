#include "platform/resources_init.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitCompiledResources() {
    Q_INIT_RESOURCE(resources);
}

namespace platform {

void InitResources() {
    static const bool done = (InitCompiledResources(), true);
    (void)done;
}

}  // namespace platform
