// Runs the Qt-based tests (platform, desktop, organizer) inside one application object, on
// Qt's offscreen platform unless the caller chose another.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/application.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
    platform::Application app(argc, argv);
    app.SetTitle("Corrim Vesk");
    return RUN_ALL_TESTS();
}
