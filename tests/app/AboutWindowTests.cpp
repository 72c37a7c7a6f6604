/*
 * Exercises the link label, the about window and the picture list by building the real widgets and
 * sending them synthetic mouse events. An OpenerRecorder collects what would go to the desktop, so
 * a click is judged by the entries in its targets, and it has to exist before the click is sent.
 * The window is examined from outside, through findChild and its children's object names, so
 * renaming a child breaks these tests even when the screen looks the same. The picture list is
 * checked by rendering each index and looking at the pixels.
 */
#include "app/Enlace.h"
#include "app/UnidadAcercaDe.h"
#include "startup/Pictures.h"
#include "tests/app/OpenerRecorder.h"
#include "tests/widgets/QtPrinting.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Nothing is set on the label here: these values come from its constructor alone, so a link that
// never gets setTipo behaves as a URL.
TEST(Enlace, MadeAtRunTimeIsABlueUnderlinedHandPointingWebLink) {
    TEnlace link;
    EXPECT_EQ(link.tipo(), TipoEnlace::URL);
    EXPECT_EQ(link.palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_TRUE(link.font().underline());
    EXPECT_EQ(link.font().pointSize(), 8);
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
}

// One kind of link with its caption and the address a click must produce. An EMAIL caption gains
// the mailto: prefix, while a URL caption goes out unchanged.
struct LinkCase {
    TipoEnlace tipo;
    QString caption;
    QString target;
};

class EnlaceClick : public ::testing::TestWithParam<LinkCase> {};

TEST_P(EnlaceClick, RunsItsClickThenHandsTheTargetToTheDesktop) {
    OpenerRecorder desktop;
    TEnlace link;
    link.setTipo(GetParam().tipo);
    link.setText(GetParam().caption);
    link.resize(200, 20);
    link.show();
    // The 99 is a value no correct run gives: if clicked were never emitted, the check for 0 below
    // would fail instead of passing by accident.
    std::size_t openedBeforeClick = 99;
    // The count is read while the signal is being handled, so 0 proves that connected handlers run
    // before the target is opened.
    QObject::connect(&link, &TEnlace::clicked, [&] { openedBeforeClick = desktop.targets.size(); });

    QTest::mouseClick(&link, Qt::LeftButton);

    EXPECT_EQ(openedBeforeClick, 0u);
    // Asserted, not just expected, because the next line indexes the first target.
    ASSERT_EQ(desktop.targets.size(), 1u);
    EXPECT_EQ(desktop.targets[0].toString(), GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(Links, EnlaceClick,
                         ::testing::Values(LinkCase{TipoEnlace::EMAIL, QStringLiteral("zalvo@example.org"),
                                                    QStringLiteral("mailto:zalvo@example.org")},
                                           LinkCase{TipoEnlace::URL,
                                                    QStringLiteral("http://www.zalvo.example.org"),
                                                    QStringLiteral("http://www.zalvo.example.org")}));

TEST(Enlace, APressThatEndsOutsideTheLabelOpensNothing) {
    OpenerRecorder desktop;
    TEnlace link;
    link.setText(QStringLiteral("http://www.zalvo.example.org"));
    link.resize(200, 20);
    link.show();
    QTest::mousePress(&link, Qt::LeftButton, {}, QPoint(5, 5));
    // The label is 200 wide, so x = 250 lies outside it although the release is still delivered to
    // the label. Reacting to the release without checking its position would open the link here.
    QTest::mouseRelease(&link, Qt::LeftButton, {}, QPoint(250, 5));
    EXPECT_TRUE(desktop.targets.empty());
}

struct ControlCase {
    const char* name;
    QSize size;
};

TEST(AboutWindow, HasItsCaptionSizeAndControls) {
    TFAcercaDe about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Acerca de..."));
    EXPECT_EQ(about.size(), QSize(450, 386));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    const Qt::WindowFlags flags = about.windowFlags();
    // The mask joins four hints, and the result is zero only when none of them is set.
    EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint));

    for (const ControlCase& c :
         {ControlCase{"Image1", {265, 49}}, ControlCase{"Bevel4", {435, 2}},
          ControlCase{"Bevel1", {147, 177}}, ControlCase{"Image4", {130, 160}},
          ControlCase{"Bevel2", {273, 177}}, ControlCase{"Image2", {33, 25}}, ControlCase{"Image3", {33, 25}},
          ControlCase{"Texto", {369, 105}}, ControlCase{"BotonAceptar", {57, 105}}}) {
        auto* control = about.findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->size(), c.size) << c.name;
        // geometry() is in the parent's coordinates and rect() starts at 0,0, so this compares
        // like with like for direct children of the window.
        EXPECT_TRUE(about.rect().contains(control->geometry())) << c.name;
    }
    // Reads a control's rectangle by name, so the layout checks below state relations between
    // controls and leave their exact positions free.
    const auto at = [&](const char* name) {
        return about.findChild<QWidget*>(QString::fromLatin1(name))->geometry();
    };
    EXPECT_TRUE(at("Bevel1").contains(at("Image4")));
    for (const char* inside : {"Image2", "Enlace1", "Image3", "Enlace2"})
        EXPECT_TRUE(at("Bevel2").contains(at(inside))) << inside;
    // QRect::bottom() is top + height - 1: a picture 25 high at y = 0 has its bottom at 24, so a
    // link starting at 25 touches it and still passes.
    EXPECT_LT(at("Image2").bottom(), at("Enlace1").top());
    EXPECT_LT(at("Image3").bottom(), at("Enlace2").top());
    EXPECT_LT(at("Bevel1").right(), at("Bevel2").left());
    EXPECT_LT(at("Texto").right(), at("BotonAceptar").left());

    auto* name = about.findChild<QLabel*>(QStringLiteral("Label2"));
    EXPECT_EQ(name->text(), QStringLiteral("Zalvo"));
    EXPECT_EQ(name->width(), 145);
    EXPECT_EQ(name->font().pointSize(), 18);
    EXPECT_TRUE(name->font().bold());
    auto* version = about.findChild<QLabel*>(QStringLiteral("Label3"));
    EXPECT_EQ(version->text(), QStringLiteral("Versión 1.3"));
    EXPECT_EQ(version->font().pointSize(), 8);
    EXPECT_TRUE(version->font().bold());
    EXPECT_LT(name->geometry().bottom(), version->geometry().top());
    for (const char* picture : {"Image1", "Image2", "Image3", "Image4"})
        EXPECT_FALSE(about.findChild<QLabel*>(QString::fromLatin1(picture))->pixmap().isNull()) << picture;

    // findChild also filters by class, so this finds the link only if it really is a TEnlace and
    // not a plain label of that name.
    auto* web = about.findChild<TEnlace*>(QStringLiteral("Enlace1"));
    EXPECT_EQ(web->tipo(), TipoEnlace::URL);
    EXPECT_EQ(web->text(), QStringLiteral("http://www.zalvo.example.org"));
    auto* mail = about.findChild<TEnlace*>(QStringLiteral("Enlace2"));
    EXPECT_EQ(mail->tipo(), TipoEnlace::EMAIL);
    EXPECT_EQ(mail->text(), QStringLiteral("zalvo@example.org"));

    auto* terms = about.findChild<QPlainTextEdit*>(QStringLiteral("Texto"));
    EXPECT_TRUE(terms->isReadOnly());
    EXPECT_EQ(terms->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(terms->toPlainText().startsWith(QStringLiteral("Condiciones de uso")));
    // The licence the program is given under, by its exact name.
    EXPECT_TRUE(terms->toPlainText().contains(QStringLiteral("GPL-3.0-or-later")))
        << terms->toPlainText().toStdString();

    auto* back = about.findChild<QToolButton*>(QStringLiteral("BotonAceptar"));
    EXPECT_EQ(back->toolTip(), QStringLiteral("Volver"));
    EXPECT_EQ(back->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(back->autoRaise());
    EXPECT_FALSE(back->icon().isNull());
}

TEST(AboutWindow, VolverClosesItAndTheMailLinkOpensAMessage) {
    OpenerRecorder desktop;
    TFAcercaDe about;
    about.show();
    QTest::mouseClick(about.findChild<TEnlace*>(QStringLiteral("Enlace2")), Qt::LeftButton);
    ASSERT_EQ(desktop.targets.size(), 1u);
    EXPECT_EQ(desktop.targets[0], QUrl(QStringLiteral("mailto:zalvo@example.org")));
    // Opening the link must leave the window up; only the button clicked next closes it.
    EXPECT_TRUE(about.isVisible());

    QTest::mouseClick(about.findChild<QToolButton*>(QStringLiteral("BotonAceptar")), Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
}

TEST(Pictures, EveryPictureOfTheImageListIsThere) {
    for (int index = 0; index < ImageList1::Count; ++index) {
        // Rendering at the list's own size makes an index without a picture fail on its size,
        // since a null image measures 0 by 0, before any pixel is read.
        const QImage picture = ImageList1::picture(index).pixmap(ImageList1::pictureSize).toImage();
        ASSERT_EQ(picture.size(), ImageList1::pictureSize) << index;
        // Drawn, not empty: some pixel is not transparent.
        bool drawn = false;
        // Both loop conditions test drawn, so the scan ends at the first pixel that is not fully
        // transparent.
        for (int y = 0; y < picture.height() && !drawn; ++y)
            for (int x = 0; x < picture.width() && !drawn; ++x)
                drawn = qAlpha(picture.pixel(x, y)) != 0;
        EXPECT_TRUE(drawn) << index;
    }
}

} // namespace
