/*
 * Builds the fixed-size "Acerca de..." dialog in its constructor, placing each child at absolute
 * pixel coordinates instead of using a layout. Small helpers create the pictures, bevels and
 * links, while the text box and the return button are set up in place. The dialog parents every
 * widget and so deletes them. The links do their own work when clicked; the button's signal is the
 * one connection made here, and it closes the dialog.
 */
#include "app/UnidadAcercaDe.h"

#include "app/Enlace.h"
#include "startup/Pictures.h"
#include "widgets/WindowKeys.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

// The picture is requested at the size of its rectangle, so changing the rectangle also changes
// the size asked of resourcePicture().
QLabel* makePicture(QWidget* parent, const char* objectName, const char* picture, const QRect& place) {
    auto* image = new QLabel(parent);
    image->setObjectName(QString::fromLatin1(objectName));
    image->setGeometry(place);
    image->setPixmap(resourcePicture(QString::fromLatin1(picture), place.size()));
    image->setAttribute(Qt::WA_TranslucentBackground);
    return image;
}

QFrame* makeBevel(QWidget* parent, const char* objectName, const QRect& place) {
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(QString::fromLatin1(objectName));
    // The height picks the shape: Bevel4, 2 pixels high, becomes a horizontal line, while Bevel1,
    // 177 high, becomes a box.
    bevel->setFrameShape(place.height() <= 2 ? QFrame::HLine : QFrame::Box);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(place);
    return bevel;
}

// The caption is also what gets opened, so it must be the bare address. For EMAIL the link adds
// "mailto:" itself, and a caption that already had it would end up with two.
TEnlace* makeLink(QWidget* parent, const char* objectName, TipoEnlace tipo, const QString& caption,
                  const QRect& place) {
    auto* link = new TEnlace(parent);
    link->setObjectName(QString::fromLatin1(objectName));
    link->setTipo(tipo);
    link->setText(caption);
    link->setAlignment(Qt::AlignCenter);
    link->setGeometry(place);
    return link;
}

} // namespace

TFAcercaDe::TFAcercaDe(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FAcercaDe"));
    setWindowTitle(QStringLiteral("Acerca de..."));
    // A dialog border with a title but no buttons in it: only "Volver" closes the window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The child coordinates below are literals that do not follow these constants, so a new size
    // means moving the children by hand.
    setFixedSize(clientWidth, clientHeight);
    // Children inherit this font unless they set their own, as the two heading labels do.
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    useWindowKeys(*this);

    Label2 = new QLabel(QStringLiteral("Zalvo"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont heading(QStringLiteral("MS Sans Serif"), 18, QFont::Bold);
    Label2->setFont(heading);
    Label2->setStyleSheet(QStringLiteral("color: black;"));
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setGeometry(8, 8, 145, 32);

    Label3 = new QLabel(QStringLiteral("Versión 1.3"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold));
    Label3->setStyleSheet(QStringLiteral("color: gray;"));
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setGeometry(8, 42, 145, 16);

    Image1 = makePicture(this, "Image1", "banner", {177, 8, 265, 49});
    Bevel4 = makeBevel(this, "Bevel4", {7, 64, 435, 2});

    // The frame is created before the picture it surrounds because later siblings are stacked on
    // top. It spans x 7 to 154 and the picture 15 to 145, leaving 8 pixels on the left and 9 on
    // the right.
    Bevel1 = makeBevel(this, "Bevel1", {7, 76, 147, 177});
    Image4 = makePicture(this, "Image4", "farm", {15, 84, 130, 160});

    // Creating this frame before the links also keeps them clickable, since a frame stacked above
    // them would receive the mouse presses. Icons and links share the frame's centre: 170 + 273 /
    // 2, 290 + 33 / 2 and 178 + 257 / 2 all give 306.5.
    Bevel2 = makeBevel(this, "Bevel2", {170, 76, 273, 177});
    Image2 = makePicture(this, "Image2", "web", {290, 96, 33, 25});
    Enlace1 = makeLink(this, "Enlace1", TipoEnlace::URL, webAddress(), {178, 126, 257, 18});
    Image3 = makePicture(this, "Image3", "mail", {290, 176, 33, 25});
    Enlace2 = makeLink(this, "Enlace2", TipoEnlace::EMAIL, mailAddress(), {178, 206, 257, 18});

    Texto = new QPlainTextEdit(this);
    Texto->setObjectName(QStringLiteral("Texto"));
    Texto->setReadOnly(true);
    Texto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Texto->setPlainText(termsOfUse());
    // The box and the button beside it share top 273 and height 105. The button ends at 386 + 57 =
    // 443, level with the right edge of Bevel2.
    Texto->setGeometry(7, 273, 369, 105);

    BotonAceptar = new QToolButton(this);
    BotonAceptar->setObjectName(QStringLiteral("BotonAceptar"));
    BotonAceptar->setAutoRaise(true);
    BotonAceptar->setIcon(resourceIcon(QStringLiteral("back")));
    BotonAceptar->setIconSize({40, 40});
    BotonAceptar->setCursor(Qt::PointingHandCursor);
    BotonAceptar->setToolTip(QStringLiteral("Volver"));
    BotonAceptar->setGeometry(386, 273, 57, 105);
    connect(BotonAceptar, &QToolButton::clicked, this, &TFAcercaDe::BotonAceptarClick);
}

void TFAcercaDe::BotonAceptarClick() {
    // Closing only hides the dialog, as no delete-on-close attribute is set here, so the same
    // object can be shown again.
    close();
}

// Line breaks appear only at paragraph ends, and the text box wraps the rest to its width. Pieces
// of one paragraph are joined as they stand, so each needs its trailing space to keep words apart.
QString TFAcercaDe::termsOfUse() {
    return QStringLiteral(
        "Condiciones de uso\n"
        "\n"
        "Zalvo es software libre: puede redistribuirlo y modificarlo según los términos de la Licencia "
        "Pública General de GNU publicada por la Free Software Foundation, en su versión 3 o (a su "
        "elección) cualquier versión posterior (GPL-3.0-or-later).\n"
        "\n"
        "Zalvo se entrega tal como es, sin garantía de ninguna clase, ni expresa ni implícita, ni siquiera "
        "la de comerciabilidad o de idoneidad para un fin determinado. Encontrará los detalles en la "
        "licencia, que acompaña al programa.\n"
        "\n"
        "Los datos que anota son suyos: Zalvo los guarda solo en la carpeta de trabajo de su equipo y no "
        "los envía a ninguna parte. Haga copias de seguridad de sus archivos de datos con regularidad.\n"
        "\n"
        "Los autores no responden de la pérdida de datos ni de ningún otro daño que se derive del uso del "
        "programa o de la imposibilidad de usarlo. Las cifras que muestra Zalvo no sustituyen al consejo "
        "de un asesor contable o fiscal.");
}
