#include "startup/ZalvoApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The windows are driven without a display, under the program's own application object, whose
    // top-level handler shows the errors that escape the handlers.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The windows read the user's separators from the locale: the tests type Spanish numbers, as the
    // program's users do, whatever the machine's locale (a test that needs another sets its own).
    qputenv("LC_ALL", "es_ES.UTF-8");
    ZalvoApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
