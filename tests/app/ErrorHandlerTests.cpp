#include "tests/widgets/QtPrinting.h"
#include "app/UnidadZalvo.h"
#include "app/WindowRegistry.h"
#include "data/Errors.h"
#include "tests/widgets/MessageRecorder.h"

#include <QDialog>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(TopLevelErrorHandler, ShowsAFailureOfAnEventHandlerAndTheProgramGoesOn)
{
    MessageRecorder messages;
    QDialog window;
    auto* button = new QPushButton(QStringLiteral("Aceptar"), &window);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] {
        if (++clicks == 1)
            throw EConvertError("'  /  /    ' no es una fecha válida");
        throw std::runtime_error("otro fallo");
    });
    window.show();

    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("Zalvo"));
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("'  /  /    ' no es una fecha válida"));
    EXPECT_TRUE(window.isVisible());

    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[1].text, QStringLiteral("otro fallo"));
    EXPECT_EQ(clicks, 2);
}

TEST(TopLevelErrorHandler, AFailingCommandLeavesTheMainWindowUsable)
{
    MessageRecorder messages;
    QStringList opened;
    WindowRegistry registry([&](QWidget& shown) {
        if (shown.objectName() == u"Modificar")
            throw EFileError("No se puede abrir el archivo Movimientos.DATA");
        opened << shown.objectName();
    });
    for (const char* name : {"Modificar", "Gastos"})
        registry.add(QString::fromLatin1(name), [](QWidget* owner) { return new QDialog(owner); });
    TFZalvo window(registry);
    registry.createAll(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTest::keyClick(&window, Qt::Key_M, Qt::ControlModifier);
    QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("BotonModificar")), Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 2u);
    for (const Message& message : messages.messages) {
        EXPECT_EQ(message.title, QStringLiteral("Zalvo"));
        EXPECT_EQ(message.text, QStringLiteral("No se puede abrir el archivo Movimientos.DATA"));
    }
    EXPECT_TRUE(window.isVisible());
    QTest::keyClick(&window, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(opened, QStringList{QStringLiteral("Gastos")});
}

}  // namespace
