/*
 * Builds a chart window with two year boxes and a chart fed by TablaTemporal, and recomputes when
 * the window opens or a year is edited. An edit goes from textChanged through runHandler to
 * anioDesdeChange or anioHastaChange, which receive computeChart as a callback. Failures are held
 * in nestedFailure_ while handlers are nested, and are shown once the outermost one ends.
 */
#include "charts/ui/ChartWindow.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "charts/core/ChartTables.h"
#include "charts/ui/TDBChart.h"
#include "charts/ui/YearEdit.h"
#include "widgets/FailureBoundary.h"
#include "widgets/WindowKeys.h"

namespace {

QLabel* boldLabel(QWidget* parent, const char* objectName, const QString& text, int left) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setGeometry(left, 8, 65, 25);
    return label;
}

YearEdit* yearBox(QWidget* parent, const char* objectName, const char* text, int left) {
    auto* box = new YearEdit(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setText(QString::fromLatin1(text));
    box->setGeometry(left, 8, 41, 21);
    return box;
}

QFrame* separator(QWidget* parent, const char* objectName, int top) {
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(objectName));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(8, top, 673, 2);
    return line;
}

} // namespace

ChartWindow::ChartWindow(QWidget* parent, const QString& objectName, const QString& caption, int clientHeight,
                         int chartTop, int salirTop, ChartStyle style)
    : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(caption);
    // A single fixed frame with the system menu and the close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(clientWidth, clientHeight);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    useWindowKeys(*this);

    designMovementTable(TablaMovimientos);
    designYearTable(TablaTemporal);

    Label1 = boldLabel(this, "Label1", QStringLiteral("Año desde:"), 24);
    AnioDesde = yearBox(this, "AnioDesde", "2000", 96);
    Label2 = boldLabel(this, "Label2", QStringLiteral("Año Hasta:"), 176);
    AnioHasta = yearBox(this, "AnioHasta", "2009", 248);

    // The vertical layout follows chartTop: the first line lies 8 above the chart and the second 7
    // below its 377 pixels, so a chartTop of 56 puts them at 48 and 440.
    Bevel1 = separator(this, "Bevel1", chartTop - 8);
    Grafico = new TDBChart(style, this);
    Grafico->setObjectName(QStringLiteral("Grafico"));
    Grafico->setGeometry(8, chartTop, 673, 377);
    Grafico->setTable(&TablaTemporal);
    Bevel2 = separator(this, "Bevel2", chartTop + 377 + 7);

    BotonSalir = new QPushButton(QStringLiteral("Salir"), this);
    BotonSalir->setObjectName(QStringLiteral("BotonSalir"));
    BotonSalir->setGeometry(600, salirTop, 83, 25);
    // Push buttons in a QDialog are autoDefault, so Enter could otherwise press this one and close
    // the window.
    BotonSalir->setAutoDefault(false);

    // Connected after the boxes have their initial years, so filling them in does not start a
    // computation during construction.
    connect(AnioDesde, &QLineEdit::textChanged, this, &ChartWindow::AnioDesdeChange);
    connect(AnioHasta, &QLineEdit::textChanged, this, &ChartWindow::AnioHastaChange);
    connect(BotonSalir, &QPushButton::clicked, this, &ChartWindow::BotonSalirClick);
}

ChartWindow::~ChartWindow() {
    // The chart is a child widget, deleted by the QWidget base destructor after this class's own
    // members are gone. Detaching it first keeps it from holding a pointer to a destroyed table.
    Grafico->setTable(nullptr);
}

void ChartWindow::AnioDesdeChange() {
    runHandler([this] { anioDesdeChange(*this, [this] { computeChart(); }); });
}

void ChartWindow::AnioHastaChange() {
    runHandler([this] { anioHastaChange(*this, [this] { computeChart(); }); });
}

void ChartWindow::BotonSalirClick() {
    reject();
}

// Qt's signals must not carry exceptions through its own code, so a handler nested in a setText()
// parks its failure here and the box adapter throws it again once setText() has returned.
void ChartWindow::runHandler(const std::function<void()>& handler) {
    ++handlerDepth_;
    try {
        handler();
    } catch (...) {
        // A later failure replaces one still parked, so the outermost handler has at most one to
        // show.
        nestedFailure_ = std::current_exception();
    }
    --handlerDepth_;
    // Example: a handler at depth 1 sets the other box, whose handler runs at depth 2 and fails.
    // The depth drops to 1 and this returns; the box adapter then rethrows into the first handler,
    // whose catch parks the failure again, and at depth 0 it is shown.
    if (handlerDepth_ > 0 || !nestedFailure_)
        return;
    // The exchange empties nestedFailure_ before the failure is shown, so a handler that runs
    // meanwhile does not find it and report it twice.
    runShowingFailure(
        [failure = std::exchange(nestedFailure_, nullptr)] { std::rethrow_exception(failure); });
}

// Call right after a setText(). Outside a handler it finds nothing, because runHandler has already
// shown the failure.
void ChartWindow::rethrowNestedFailure() {
    if (nestedFailure_)
        std::rethrow_exception(std::exchange(nestedFailure_, nullptr));
}

// Spontaneous show events come from the window system, for instance when a minimised window is
// restored, and do not recompute.
void ChartWindow::showEvent(QShowEvent* event) {
    // Every opening recomputes from the file, before the window is drawn; a failure is shown and the
    // window opens all the same.
    if (!event->spontaneous())
        runHandler([this] { computeChart(); });
    QDialog::showEvent(event);
}

std::string ChartWindow::desdeText() const {
    return AnioDesde->text().toStdString();
}
std::string ChartWindow::hastaText() const {
    return AnioHasta->text().toStdString();
}

void ChartWindow::setDesdeText(const std::string& text) {
    AnioDesde->setText(QString::fromStdString(text));
    rethrowNestedFailure();
}

void ChartWindow::setHastaText(const std::string& text) {
    AnioHasta->setText(QString::fromStdString(text));
    rethrowNestedFailure();
}
