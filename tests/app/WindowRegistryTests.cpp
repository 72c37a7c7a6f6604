#include "tests/widgets/QtPrinting.h"
#include "app/WindowRegistry.h"
#include "data/Errors.h"
#include "tests/widgets/MessageRecorder.h"

#include <QDialog>
#include <QTimer>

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
    explicit FailingWindow(QWidget* owner) : QDialog(owner) { creationLog << QStringLiteral("build Failing"); }
    void FormCreate() { throw EFileError("No se puede abrir el archivo Movimientos.DATA"); }
};

// A window without a creation step, like the report layouts.
class PlainWindow : public QWidget {
public:
    explicit PlainWindow(QWidget* owner) : QWidget(owner) { creationLog << QStringLiteral("build Plain"); }
};

FirstWindow* First = nullptr;
FailingWindow* Failing = nullptr;
PlainWindow* Plain = nullptr;

class WindowRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { creationLog.clear(); }

    QWidget owner;
    MessageRecorder messages;
};

TEST_F(WindowRegistryTest, CreatesInOrderAndGoesOnAfterAFailingCreationStep)
{
    QStringList opened;
    {
        WindowRegistry registry([&](QWidget& shown) { opened << shown.objectName(); });
        registry.add(QStringLiteral("Failing"), Failing);
        registry.add(QStringLiteral("First"), First);
        registry.add(QStringLiteral("Plain"), Plain);
        EXPECT_EQ(registry.objectNames(),
                  (QStringList{QStringLiteral("Failing"), QStringLiteral("First"), QStringLiteral("Plain")}));
        EXPECT_EQ(First, nullptr);  // nothing is built before start-up creates the windows

        registry.createAll(&owner);

        EXPECT_EQ(creationLog, (QStringList{QStringLiteral("build Failing"), QStringLiteral("build First"),
                                            QStringLiteral("FormCreate First"), QStringLiteral("build Plain")}));
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].kind, MessageKind::Error);
        EXPECT_EQ(messages.messages[0].text, QStringLiteral("No se puede abrir el archivo Movimientos.DATA"));

        // Every window exists, hidden, as a window of its own owned by the main window.
        for (QWidget* window : {static_cast<QWidget*>(Failing), static_cast<QWidget*>(First),
                                static_cast<QWidget*>(Plain)}) {
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->isWindow());
            EXPECT_FALSE(window->isVisible());
            EXPECT_EQ(window->parentWidget(), &owner);
        }
        EXPECT_EQ(registry.window(QStringLiteral("First")), First);
        EXPECT_EQ(First->objectName(), QStringLiteral("First"));

        // The window whose creation step failed can still be opened.
        registry.open(QStringLiteral("Failing"));
        registry.open(QStringLiteral("Missing"));
        EXPECT_EQ(opened, QStringList{QStringLiteral("Failing")});
    }
    EXPECT_EQ(First, nullptr);
    EXPECT_EQ(Failing, nullptr);
    EXPECT_EQ(Plain, nullptr);
}

TEST_F(WindowRegistryTest, ShowModalReturnsWhenAPlainWindowIsHidden)
{
    WindowRegistry registry;
    registry.add(QStringLiteral("Plain"), Plain);
    registry.createAll(&owner);
    QTimer::singleShot(0, Plain, [] {
        EXPECT_TRUE(Plain->isVisible());
        EXPECT_EQ(Plain->windowModality(), Qt::ApplicationModal);
        Plain->hide();
    });
    registry.open(QStringLiteral("Plain"));
    EXPECT_FALSE(Plain->isVisible());
}

}  // namespace
