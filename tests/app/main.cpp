#include "startup/ZalvoApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The windows are driven without a display, under the program's own application object.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ZalvoApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
