/*
 * Checks that showMessage hands each message to the presenter installed at that moment, and that
 * messageOf turns the bytes of an exception into Qt text. A MessageRecorder installs itself when
 * constructed and puts the previous presenter back when destroyed, so its scope in a test decides
 * where messages land.
 */
#include "data/Errors.h"
#include "tests/widgets/MessageRecorder.h"
#include "tests/widgets/QtPrinting.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

TEST(MessageBox, EveryBoxGoesThroughTheInstalledPresenter) {
    MessageRecorder recorder;
    showMessage(MessageKind::Error, QStringLiteral("No se puede abrir el archivo X"));
    showMessage(MessageKind::Information, QStringLiteral("Hecho"));
    // Stops the test on a wrong count, since the checks below index both messages.
    ASSERT_EQ(recorder.messages.size(), 2u);
    EXPECT_EQ(recorder.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(recorder.messages[0].title, QCoreApplication::applicationName());
    EXPECT_EQ(recorder.messages[0].text, QStringLiteral("No se puede abrir el archivo X"));
    EXPECT_EQ(recorder.messages[1].kind, MessageKind::Information);
}

TEST(MessageBox, ANestedRecorderHandsBackToTheOuterOne) {
    MessageRecorder outer;
    {
        MessageRecorder inner;
        showMessage(MessageKind::Error, QStringLiteral("dentro"));
        EXPECT_EQ(inner.messages.size(), 1u);
    }
    // The destructor of inner has reinstalled outer's presenter, so outer holds this one message
    // and not "dentro".
    showMessage(MessageKind::Error, QStringLiteral("fuera"));
    ASSERT_EQ(outer.messages.size(), 1u);
    EXPECT_EQ(outer.messages[0].text, QStringLiteral("fuera"));
}

TEST(MessageBox, ReadsFailureTextsAsUtf8OrWindows1252) {
    EXPECT_EQ(messageOf(EConvertError("'x' no es una fecha válida")),
              QStringLiteral("'x' no es una fecha válida"));
    // A field value kept as Windows-1252 bytes: "Año" with 0xF1.
    EXPECT_EQ(messageOf(EConvertError("'A\xf1o' no es una fecha")), QStringLiteral("'Año' no es una fecha"));
}

} // namespace
