/*
 * Tests how a WindowRegistry builds, hands out, opens and destroys the windows registered with it.
 * Small window classes write their steps into one shared log, which the fixture empties before
 * each test, so the order of creation can be compared as a list. The first test passes its own
 * callback and just records which windows are opened; the second passes none, so open() shows the
 * window and waits until it is hidden.
 */
#include "app/WindowRegistry.h"
#include "data/Errors.h"
#include "tests/widgets/MessageRecorder.h"
#include "tests/widgets/QtPrinting.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <vector>

#include <gtest/gtest.h>

namespace {

QStringList creationLog;

class FirstWindow : public QDialog {
public:
    explicit FirstWindow(QWidget* owner) : QDialog(owner) { creationLog << QStringLiteral("build First"); }
    void FormCreate() { creationLog << QStringLiteral("FormCreate First"); }
};

class FailingWindow : public QDialog {
public:
    explicit FailingWindow(QWidget* owner) : QDialog(owner) {
        creationLog << QStringLiteral("build Failing");
    }
    // Throws before logging anything, so the expected log holds no FormCreate entry for this
    // class.
    void FormCreate() { throw EFileError("No se puede abrir el archivo Movimientos.DATA"); }
};

// A window without a creation step, like the report layouts.
class PlainWindow : public QWidget {
public:
    // Passes no window flag, so with an owner Qt makes it a child widget at first; the isWindow()
    // check below holds only if the registry turns it into a window.
    explicit PlainWindow(QWidget* owner) : QWidget(owner) { creationLog << QStringLiteral("build Plain"); }
};

class WindowRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { creationLog.clear(); }

    QWidget owner;
    MessageRecorder messages;
};

TEST_F(WindowRegistryTest, CreatesInOrderAndGoesOnAfterAFailingCreationStep) {
    QStringList opened;
    // A QPointer turns null when its widget is destroyed, so the check after the block can tell
    // without touching freed memory.
    std::vector<QPointer<QWidget>> created;
    {
        // With this callback open() hands the window over here, and the test need not wait on a
        // modal window.
        WindowRegistry registry([&](QWidget& shown) { opened << shown.objectName(); });
        registry.add<FailingWindow>(QStringLiteral("Failing"));
        registry.add<FirstWindow>(QStringLiteral("First"));
        registry.add<PlainWindow>(QStringLiteral("Plain"));
        EXPECT_EQ(registry.objectNames(),
                  (QStringList{QStringLiteral("Failing"), QStringLiteral("First"), QStringLiteral("Plain")}));
        // Nothing is built before start-up creates the windows.
        EXPECT_EQ(registry.window(QStringLiteral("First")), nullptr);

        registry.createAll(&owner);
        QWidget* const failing = registry.window(QStringLiteral("Failing"));
        QWidget* const first = registry.window(QStringLiteral("First"));
        QWidget* const plain = registry.window(QStringLiteral("Plain"));
        created = {failing, first, plain};

        EXPECT_EQ(creationLog,
                  (QStringList{QStringLiteral("build Failing"), QStringLiteral("build First"),
                               QStringLiteral("FormCreate First"), QStringLiteral("build Plain")}));
        // ASSERT, because the next lines read element 0.
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].kind, MessageKind::Error);
        EXPECT_EQ(messages.messages[0].text, QStringLiteral("No se puede abrir el archivo Movimientos.DATA"));

        // Every window exists, hidden, as a window of its own owned by the main window.
        for (QWidget* window : {failing, first, plain}) {
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->isWindow());
            EXPECT_FALSE(window->isVisible());
            EXPECT_EQ(window->parentWidget(), &owner);
        }
        // Handed out by type: the window of that name when it is of that class, nothing otherwise.
        EXPECT_EQ(registry.find<FirstWindow>(QStringLiteral("First")), first);
        EXPECT_EQ(registry.find<FailingWindow>(QStringLiteral("First")), nullptr);
        EXPECT_EQ(first->objectName(), QStringLiteral("First"));

        // The window whose creation step failed can still be opened.
        registry.open(QStringLiteral("Failing"));
        // A name that was not registered is ignored: it neither throws nor reaches the callback,
        // so opened keeps a single entry.
        registry.open(QStringLiteral("Missing"));
        EXPECT_EQ(opened, QStringList{QStringLiteral("Failing")});
    }
    // The registry owns its windows: none outlives it.
    for (const QPointer<QWidget>& window : created)
        EXPECT_EQ(window, nullptr);
}

TEST_F(WindowRegistryTest, ShowModalReturnsWhenAPlainWindowIsHidden) {
    WindowRegistry registry;
    registry.add<PlainWindow>(QStringLiteral("Plain"));
    registry.createAll(&owner);
    QWidget* const plain = registry.window(QStringLiteral("Plain"));
    // Queued before open(), because open() does not return while the window is shown. The timer
    // fires inside its event loop and the hide ends the wait; without it the test would hang.
    QTimer::singleShot(0, plain, [plain] {
        EXPECT_TRUE(plain->isVisible());
        EXPECT_EQ(plain->windowModality(), Qt::ApplicationModal);
        plain->hide();
    });
    registry.open(QStringLiteral("Plain"));
    EXPECT_FALSE(plain->isVisible());
}

} // namespace
