/*
 * Follows an exception thrown while an event is handled to the place where it is caught and shown.
 * Work wrapped in runShowingFailure is stopped there, shown in an error box and reported to the
 * caller as false. An exception that escapes a slot without that wrapper reaches the application's
 * last resort, which shows the same kind of box but also raises a counter. The counter lives on
 * the application object and carries over from test to test, so each test reads it first and
 * compares with that value.
 */
#include "app/UnidadZalvo.h"
#include "app/WindowRegistry.h"
#include "data/Errors.h"
#include "startup/ZalvoApplication.h"
#include "tests/widgets/MessageRecorder.h"
#include "tests/widgets/QtPrinting.h"
#include "widgets/FailureBoundary.h"

#include <QDialog>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// How many failures have reached the application's last resort so far.
int lastResortFailures() {
    // A property that was never set gives an invalid QVariant, whose toInt() is 0, so the count
    // can be read before the first failure.
    return qApp->property(ZalvoApplication::lastResortFailures).toInt();
}

// The one error box a click showed: the date's message under the program's title.
void expectOneDateErrorBox(const std::vector<Message>& shown) {
    // A failed assertion leaves this helper only, not the test that called it. Callers therefore
    // check the size again before they index the messages.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, MessageKind::Error);
    EXPECT_EQ(shown[0].title, QStringLiteral("Zalvo"));
    EXPECT_EQ(shown[0].text, QStringLiteral("'  /  /    ' no es una fecha válida"));
}

TEST(TopLevelErrorHandler, ShowsAFailureOfAnEventHandlerAndTheProgramGoesOn) {
    const int reachedBefore = lastResortFailures();
    MessageRecorder messages;
    QDialog window;
    auto* button = new QPushButton(QStringLiteral("Aceptar"), &window);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] {
        // The first click throws a program error and the later ones a standard exception, so both
        // kinds are seen to reach the box with their text.
        if (++clicks == 1)
            throw EConvertError("'  /  /    ' no es una fecha válida");
        throw std::runtime_error("otro fallo");
    });
    window.show();

    QTest::mouseClick(button, Qt::LeftButton);
    expectOneDateErrorBox(messages.messages);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(window.isVisible());

    // The second click shows that events are still delivered after the first failure.
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[1].text, QStringLiteral("otro fallo"));
    EXPECT_EQ(clicks, 2);
    // A slot that throws past the failure boundary is a fault: the last resort counts it.
    EXPECT_EQ(lastResortFailures(), reachedBefore + 2);
}

TEST(FailureBoundary, AFailingSlotShowsTheErrorBoxWithoutReachingTheLastResort) {
    const int reachedBefore = lastResortFailures();
    MessageRecorder messages;
    QDialog window;
    auto* button = new QPushButton(QStringLiteral("Aceptar"), &window);
    QStringList steps;
    QStringList refused;
    QObject::connect(button, &QPushButton::clicked, [&] {
        // The first callable is the work; the second receives the message only if the work throws.
        // The result tells the slot whether it may go on as if the work had been done.
        const bool ranThrough = runShowingFailure(
            [&] {
                steps << QStringLiteral("before");
                throw EConvertError("'  /  /    ' no es una fecha válida");
                steps << QStringLiteral("after");
            },
            [&](const QString& message) { refused << message; });
        steps << (ranThrough ? QStringLiteral("ran through") : QStringLiteral("failed"));
    });
    window.show();

    QTest::mouseClick(button, Qt::LeftButton);
    expectOneDateErrorBox(messages.messages);
    ASSERT_EQ(messages.messages.size(), 1u);
    // The failure callback gets the same text that the box showed, so a caller can use it without
    // building its own.
    EXPECT_EQ(refused, QStringList{messages.messages[0].text});
    // The missing "after" shows that the work ended at the throw, while the slot itself went on to
    // record the result.
    EXPECT_EQ(steps, (QStringList{QStringLiteral("before"), QStringLiteral("failed")}));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(lastResortFailures(), reachedBefore);

    // Work that runs through shows nothing.
    messages.messages.clear();
    // The failure callback may be left out, and work that does not throw returns true.
    EXPECT_TRUE(runShowingFailure([] {}));
    EXPECT_TRUE(messages.messages.empty());
}

TEST(TopLevelErrorHandler, AFailingCommandLeavesTheMainWindowUsable) {
    const int reachedBefore = lastResortFailures();
    MessageRecorder messages;
    QStringList opened;
    // The registry calls this to show a window, so throwing for one name puts the failure in the
    // middle of a command while the other command still works.
    WindowRegistry registry([&](QWidget& shown) {
        if (shown.objectName() == u"Modificar")
            throw EFileError("No se puede abrir el archivo Movimientos.DATA");
        opened << shown.objectName();
    });
    for (const char* name : {"Modificar", "Gastos"})
        registry.add(QString::fromLatin1(name), [](QWidget* owner) { return new QDialog(owner); });
    TFZalvo window(registry);
    // The main window is passed on as the owner of the registered windows, so it has to exist
    // before they are created.
    registry.createAll(&window);
    window.show();
    window.activateWindow();
    // Shortcuts act only in the active window; without this wait the key presses below could be
    // lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // The same command is given by shortcut and then by button, so each route has to show its own
    // box, two in all.
    QTest::keyClick(&window, Qt::Key_M, Qt::ControlModifier);
    QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("BotonModificar")), Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 2u);
    for (const Message& message : messages.messages) {
        EXPECT_EQ(message.title, QStringLiteral("Zalvo"));
        EXPECT_EQ(message.text, QStringLiteral("No se puede abrir el archivo Movimientos.DATA"));
    }
    EXPECT_TRUE(window.isVisible());
    QTest::keyClick(&window, Qt::Key_G, Qt::ControlModifier);
    // The failed attempts threw before adding their name, so the list holds only the command given
    // after them.
    EXPECT_EQ(opened, QStringList{QStringLiteral("Gastos")});
    // The main window's commands end at the failure boundary, never at the last resort.
    EXPECT_EQ(lastResortFailures(), reachedBefore);
}

} // namespace
