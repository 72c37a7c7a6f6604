/*
 * Shows the tax books in one window of tabs: the holder's form, a quarter's movements with their
 * tax details, and three pages with their own classes. Parts holds the widgets and the data behind
 * the first two tabs. Buttons, the shortcut and changes of year or quarter call its methods inside
 * runShowingFailure. An edit is saved to the folder first, then showLines reads the files again
 * and rebuilds the grid, so the screen follows the disk. Grid rows and orphan list rows are
 * matched to `lines` and `orphans` by index, so these must be refilled together with the widgets.
 */
#include "fiscal/ui/FiscalBooksWindow.h"

#include "data/Errors.h"
#include "data/TMemTable.h"
#include "data/ValueText.h"
#include "fiscal/core/AmountText.h"
#include "fiscal/core/FiscalCodes.h"
#include "fiscal/core/FiscalFile.h"
#include "fiscal/core/FiscalSteps.h"
#include "fiscal/core/Holder.h"
#include "fiscal/ui/BookPage.h"
#include "fiscal/ui/FiscalText.h"
#include "fiscal/ui/NamedControls.h"
#include "fiscal/ui/QuarterPage.h"
#include "fiscal/ui/ResultPage.h"
#include "widgets/FailureBoundary.h"
#include "widgets/MessageBox.h"
#include "widgets/ShownText.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The order is shared with columnTitles, with the cells in showLines and with the widths in the
// constructor. TaxId to Withholding must stay together, since showLines makes that range editable.
enum Column {
    Number,
    Date,
    Type,
    Description,
    Amount,
    TaxId,
    Name,
    Invoice,
    Concept,
    Compensation,
    VatRate,
    Withholding,
    Taxes,
    State,
    ColumnCount
};

const char* const columnTitles[ColumnCount] = {
    "N",       "Fecha",    "Tipo",           "Descripción", "Importe",     "NIF",    "Nombre",
    "Factura", "Concepto", "Compensación %", "IVA %",       "Retención %", "Cuotas", "Estado"};

// Whatever is neither V nor O reads as an expense, so a new movement type needs its own case here.
QString typeName(const std::string& type) {
    if (type == "V")
        return QStringLiteral("Venta");
    if (type == "O")
        return QStringLiteral("Otro ingreso");
    return QStringLiteral("Gasto");
}

// An empty cell means no rate, which is not the same as a rate of 0; saveRow keeps the two apart
// when it reads the cell back.
QString rateCell(const std::optional<double>& rate) {
    return rate ? utf8Text(rateText(*rate)) : QString();
}

// Series A with number 12 shows as A/12; without a series the number stands alone. saveRow hands
// the whole cell on as one invoice text.
QString invoiceCell(const FiscalDetail& detail) {
    if (detail.series.empty())
        return shownText(detail.number);
    return shownText(detail.series) + QLatin1Char('/') + shownText(detail.number);
}

// An amount is listed when its rate is present, not when it differs from zero, so a rate of 0
// still shows its part.
QString taxesCell(const FiscalLine& line) {
    QStringList parts;
    if (line.detail.compensationRate)
        parts << QStringLiteral("comp. ") + utf8Text(amountText(line.figures.compensation));
    if (line.detail.vatRate)
        parts << QStringLiteral("IVA ") + utf8Text(amountText(line.figures.vat));
    if (line.detail.withholdingRate)
        parts << QStringLiteral("ret. ") + utf8Text(amountText(line.figures.withholding));
    return parts.join(QStringLiteral("; "));
}

} // namespace

struct FiscalBooksWindow::Parts {
    explicit Parts(CopyKeeper& copyKeeper) : keeper(copyKeeper) {}

    // Held by reference and not owned: the keeper given to the window must outlive it.
    CopyKeeper& keeper;
    std::string folder;
    // The widgets belong to their Qt parents. The constructor fills these pointers before it
    // connects signals or calls refresh(), so the methods below use them without null checks.
    QLineEdit* taxId = nullptr;
    QLineEdit* name = nullptr;
    QComboBox* activity = nullptr;
    QLineEdit* heading = nullptr;
    QComboBox* vat = nullptr;
    QComboBox* incomeTax = nullptr;
    QSpinBox* year = nullptr;
    QComboBox* quarter = nullptr;
    QTableWidget* grid = nullptr;
    QLabel* missing = nullptr;
    QListWidget* orphanList = nullptr;
    QPushButton* removeOrphan = nullptr;
    QPushButton* retieOrphan = nullptr;
    // Grid row i shows lines[i]. The saving methods take the movement's number and the values to
    // compare against from here.
    std::vector<FiscalLine> lines;
    // Row i of orphanList shows orphans[i].
    std::vector<FiscalDetail> orphans;

    void showHolder();
    void saveHolderTyped();
    void showLines();
    void saveRow(int row);
    void clearRow(int row);
    void removeCurrentOrphan();
    void retieCurrentOrphan();
};

void FiscalBooksWindow::Parts::showHolder() {
    // Without a stored holder the form keeps what it has, which on opening is empty fields and the
    // first entry of each combo.
    const std::optional<Holder> holder = loadHolder(folder);
    if (!holder)
        return;
    taxId->setText(utf8Text(holder->taxId));
    name->setText(shownText(holder->name));
    // findData gives -1 for a code that is not in the list, and the combo then shows no choice.
    activity->setCurrentIndex(activity->findData(utf8Text(holder->activity)));
    heading->setText(utf8Text(holder->heading));
    vat->setCurrentIndex(vat->findData(utf8Text(vatRegimeText(holder->vat))));
    incomeTax->setCurrentIndex(incomeTax->findData(utf8Text(incomeTaxText(holder->incomeTax))));
}

void FiscalBooksWindow::Parts::saveHolderTyped() {
    HolderInput input;
    input.taxId = taxId->text().toStdString();
    input.name = keptText(name->text(), "El nombre del titular");
    input.activity = activity->currentData().toString().toStdString();
    input.heading = heading->text().trimmed().toStdString();
    input.vat = vat->currentData().toString().toStdString();
    input.incomeTax = incomeTax->currentData().toString().toStdString();
    // checkedHolder runs before saveHolder and throws on wrong input, so the file stays as it was
    // and the typed text remains in the form for mending.
    saveHolder(folder, checkedHolder(input), keeper);
    // Reads the holder back so the form shows the stored form: a tax number typed with separators
    // appears without them.
    showHolder();
    showMessage(MessageKind::Information, QStringLiteral("Titular guardado."));
}

void FiscalBooksWindow::Parts::showLines() {
    TMemTable movements("TablaMovimientos");
    // Both files are read before `lines` or the grid change. If either fails to load, the old rows
    // stay on show with the data that belongs to them.
    loadMovementTable(movements, folder);
    const std::vector<MovementRow> rows = movementRows(movements);
    const std::vector<FiscalDetail> details = loadDetails(folder);
    lines = fiscalLines(rows, details, year->value(), quarter->currentIndex() + 1);
    orphans = orphanDetails(rows, details);
    // Takes the rows of the whole file, so the notice does not depend on the year and quarter
    // chosen.
    const QString undated = QString::fromStdString(undatedLinesNotice(rows));

    // Remembered now because emptying the grid loses the current row.
    const int current = grid->currentRow();
    // Going through 0 deletes the old items, so nothing from the former rows is left over.
    grid->setRowCount(0);
    grid->setRowCount(static_cast<int>(lines.size()));
    int withoutTaxId = 0;
    for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
        const FiscalLine& line = lines[static_cast<std::size_t>(row)];
        // In the order of Column. The last entry stays empty because the state text is put
        // together below and replaces it.
        const QString cells[ColumnCount] = {
            QString::number(line.row.number),
            utf8Text(formatDate(line.row.date)),
            typeName(line.row.type),
            shownText(line.row.description),
            utf8Text(amountText(line.row.amount)),
            utf8Text(line.detail.taxId),
            shownText(line.detail.name),
            invoiceCell(line.detail),
            utf8Text(line.figures.conceptCode),
            rateCell(line.detail.compensationRate),
            rateCell(line.detail.vatRate),
            rateCell(line.detail.withholdingRate),
            taxesCell(line),
            QString(),
        };
        QStringList state;
        if (line.missingTaxId) {
            state << QStringLiteral("Falta NIF");
            ++withoutTaxId;
        }
        if (!line.figures.conceptGiven)
            state << QStringLiteral("Concepto por defecto");
        // Here the tax number is on show without a stored detail. It becomes part of the file when
        // the row is saved, since saveRow passes the tax number and name cells on even when they
        // were not edited.
        if (!line.hasDetail && !line.detail.taxId.empty())
            state << QStringLiteral("Sugerido por la descripción: guarde para quedárselo");
        for (int column = 0; column < ColumnCount; ++column) {
            auto* item =
                new QTableWidgetItem(column == State ? state.join(QStringLiteral("; ")) : cells[column]);
            const bool editable = column >= TaxId && column <= Withholding;
            // Items are editable by default, so the flag is taken away from the columns that come
            // from the movement or are worked out.
            if (!editable)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (column == Amount || column == Number)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Colours the cell to be filled in: a missing tax number, or a concept that is still
            // the default.
            if ((column == TaxId && line.missingTaxId) || (column == Concept && !line.figures.conceptGiven))
                item->setBackground(QColor(255, 220, 200));
            // The grid takes ownership of the item.
            grid->setItem(row, column, item);
        }
    }
    // Keeps the row position where it can: row 7 becomes row 2 when three lines are left, and no
    // current row (-1) becomes row 0. An empty grid must be skipped, because clamp needs its upper
    // limit not to be below the lower one.
    if (!lines.empty())
        grid->setCurrentCell(std::clamp(current, 0, static_cast<int>(lines.size()) - 1), TaxId);
    missing->setText((lines.empty()
                          ? QStringLiteral("No hay ventas, otros ingresos ni gastos en este trimestre.")
                          : QStringLiteral("%1 apuntes; %2 sin NIF.").arg(lines.size()).arg(withoutTaxId)) +
                     (undated.isEmpty() ? QString() : QStringLiteral(" ") + undated));

    // The orphans come from all the details in the folder, whatever the year and quarter on show.
    orphanList->clear();
    for (const FiscalDetail& orphan : orphans)
        orphanList->addItem(
            utf8Text(describedMovement(orphan.movement)) +
            (orphan.taxId.empty() ? QString() : QStringLiteral(", NIF ") + utf8Text(orphan.taxId)));
    removeOrphan->setEnabled(!orphans.empty());
    // Putting an orphan back needs a row to receive it, so an empty quarter leaves this button off
    // while removal stays possible.
    retieOrphan->setEnabled(!orphans.empty() && !lines.empty());
}

// Sends the row's tax number, name and invoice as they stand, but the concept and the rates only
// where they differ from what was loaded. A value that cannot be taken throws before anything is
// saved, and the grid keeps the typed text.
void FiscalBooksWindow::Parts::saveRow(int row) {
    // The grid gives -1 when it has no current row, as with an empty quarter.
    if (row < 0 || row >= static_cast<int>(lines.size()))
        return;
    // A reference into `lines`, which showLines replaces: do not use it after the call at the end.
    const FiscalLine& line = lines[static_cast<std::size_t>(row)];
    const auto cell = [this, row](int column) { return grid->item(row, column)->text(); };
    DetailInput input;
    input.taxId = cell(TaxId).trimmed().toStdString();
    input.name = keptText(cell(Name), "El nombre");
    input.invoice = keptText(cell(Invoice), "La factura");
    const std::string code = cell(Concept).trimmed().toUpper().toStdString();
    // Left unset when the cell still shows the loaded code, so saving a tax number does not turn a
    // default concept into a chosen one.
    if (code != line.figures.conceptCode)
        input.conceptCode = code;
    // A rate passed again would let an amount given elsewhere follow from it: only changed rates go.
    const auto changedRate = [](const QString& typed, const std::optional<double>& had, const char* what,
                                std::optional<double>& into, bool& cleared) {
        const std::optional<double> rate = typedRate(typed, what);
        // With 12 loaded, a cell still reading 12 passes nothing and 10 passes the new rate. An
        // emptied cell sets `cleared`, because an empty `into` already means that the rate was not
        // touched.
        if (rate != had) {
            into = rate;
            cleared = !rate;
        }
    };
    changedRate(cell(Compensation), line.detail.compensationRate, "tipo de compensación",
                input.compensationRate, input.clearCompensation);
    changedRate(cell(VatRate), line.detail.vatRate, "tipo de IVA", input.vatRate, input.clearVat);
    changedRate(cell(Withholding), line.detail.withholdingRate, "tipo de retención", input.withholdingRate,
                input.clearWithholding);
    TMemTable movements("TablaMovimientos");
    loadMovementTable(movements, folder);
    // Goes by the movement's number in the whole file, not by the grid row: the first row of a
    // quarter may well be movement 41.
    setMovementDetail(folder, movements, line.row.number, input, keeper);
    showLines();
}

void FiscalBooksWindow::Parts::clearRow(int row) {
    if (row < 0 || row >= static_cast<int>(lines.size()))
        return;
    TMemTable movements("TablaMovimientos");
    loadMovementTable(movements, folder);
    // Removes the stored detail and leaves the movement alone; showLines then shows the row as it
    // is without one.
    clearMovementDetail(folder, movements, lines[static_cast<std::size_t>(row)].row.number, keeper);
    showLines();
}

void FiscalBooksWindow::Parts::retieCurrentOrphan() {
    const int orphan = orphanList->currentRow();
    const int row = grid->currentRow();
    // Two selections are needed, one in the list and one in the grid. The button can be on while
    // the list has no current row, so both are checked here.
    if (orphan < 0 || orphan >= static_cast<int>(orphans.size()) || row < 0 ||
        row >= static_cast<int>(lines.size()))
        return;
    TMemTable movements("TablaMovimientos");
    loadMovementTable(movements, folder);
    // The orphan is passed as a whole detail and the target as a movement number; both are read
    // before showLines refills the two vectors.
    retieOrphanDetail(folder, movements, orphans[static_cast<std::size_t>(orphan)],
                      lines[static_cast<std::size_t>(row)].row.number, keeper);
    showLines();
}

void FiscalBooksWindow::Parts::removeCurrentOrphan() {
    const int row = orphanList->currentRow();
    if (row < 0 || row >= static_cast<int>(orphans.size()))
        return;
    // Works on the details alone, so the movement table is not loaded here as it is for the other
    // edits.
    removeOrphanDetail(folder, orphans[static_cast<std::size_t>(row)], keeper);
    showLines();
}

FiscalBooksWindow::FiscalBooksWindow(const std::filesystem::path& folder, CopyKeeper& keeper, QWidget* parent)
    : QWidget(parent), parts_(std::make_unique<Parts>(keeper)) {
    Parts& p = *parts_;
    p.folder = folder.string();
    setObjectName(QStringLiteral("LibrosFiscales"));
    setWindowTitle(QStringLiteral("Libros fiscales"));
    resize(1300, 660); // fits a 1366 × 768 screen with the panel and the title bar

    auto* pages = named(new QTabWidget(this), "Paginas", QStringLiteral("Páginas"));

    // The holder.
    auto* holderPage = new QWidget(pages);
    auto* form = new QFormLayout;
    p.taxId = named(new QLineEdit(holderPage), "EditNif", QStringLiteral("NIF del titular"));
    // Room for the nine characters and three separators, as in 12.345.678-Z.
    p.taxId->setMaxLength(12);
    p.name = named(new QLineEdit(holderPage), "EditNombre", QStringLiteral("Nombre del titular"));
    p.name->setMaxLength(40);
    p.name->setPlaceholderText(QStringLiteral("APELLIDOS, NOMBRE"));
    p.activity = named(new QComboBox(holderPage), "ComboActividad", QStringLiteral("Actividad"));
    // The label shows code and name, while the item's data is the bare code, which showHolder
    // looks up and saveHolderTyped reads.
    for (const TaxCode& code : FiscalCodes::activities())
        p.activity->addItem(utf8Text(std::string(code.code)) + QStringLiteral(" ") +
                                utf8Text(std::string(code.name)),
                            utf8Text(std::string(code.code)));
    p.heading = named(new QLineEdit(holderPage), "EditEpigrafe", QStringLiteral("Epígrafe del IAE"));
    p.heading->setMaxLength(4);
    p.vat = named(new QComboBox(holderPage), "ComboIva", QStringLiteral("Régimen de IVA"));
    // The data text must equal what vatRegimeText gives, or showHolder would not find the entry.
    p.vat->addItem(QStringLiteral("REAGP (régimen especial de agricultura, ganadería y pesca)"),
                   QStringLiteral("reagp"));
    p.vat->addItem(QStringLiteral("Régimen general"), QStringLiteral("general"));
    p.incomeTax = named(new QComboBox(holderPage), "ComboIrpf", QStringLiteral("Método del IRPF"));
    // The same holds here for incomeTaxText.
    p.incomeTax->addItem(QStringLiteral("Estimación directa"), QStringLiteral("directa"));
    p.incomeTax->addItem(QStringLiteral("Estimación objetiva (módulos)"), QStringLiteral("objetiva"));
    form->addRow(QStringLiteral("&NIF:"), p.taxId);
    form->addRow(QStringLiteral("N&ombre:"), p.name);
    form->addRow(QStringLiteral("&Actividad:"), p.activity);
    form->addRow(QStringLiteral("&Epígrafe del IAE (solo A02):"), p.heading);
    form->addRow(QStringLiteral("Régimen de &IVA:"), p.vat);
    form->addRow(QStringLiteral("&Método del IRPF:"), p.incomeTax);
    auto* saveHolderButton = button(QStringLiteral("&Guardar titular"), "BotonGuardarTitular", holderPage);
    auto* holderLayout = new QVBoxLayout(holderPage);
    holderLayout->addLayout(form);
    holderLayout->addWidget(saveHolderButton, 0, Qt::AlignLeft);
    holderLayout->addStretch();
    pages->addTab(holderPage, QStringLiteral("&Titular"));

    // A quarter's movements.
    auto* movementsPage = new QWidget(pages);
    p.year = named(new QSpinBox(movementsPage), "EditAnio", QStringLiteral("Año"));
    p.year->setRange(1, 9999);
    p.year->setValue(QDate::currentDate().year());
    p.quarter = named(new QComboBox(movementsPage), "ComboTrimestre", QStringLiteral("Trimestre"));
    p.quarter->addItems(
        {QStringLiteral("1T"), QStringLiteral("2T"), QStringLiteral("3T"), QStringLiteral("4T")});
    // Months 1 to 12 map to indexes 0 to 3: May gives (5 - 1) / 3 = 1, which is 2T.
    p.quarter->setCurrentIndex((QDate::currentDate().month() - 1) / 3);
    auto* yearLabel = new QLabel(QStringLiteral("A&ño:"), movementsPage);
    yearLabel->setBuddy(p.year);
    auto* quarterLabel = new QLabel(QStringLiteral("T&rimestre:"), movementsPage);
    quarterLabel->setBuddy(p.quarter);
    p.missing = named(new QLabel(movementsPage), "EtiquetaFaltan", QStringLiteral("Resumen"));
    auto* top = new QHBoxLayout;
    top->addWidget(yearLabel);
    top->addWidget(p.year);
    top->addWidget(quarterLabel);
    top->addWidget(p.quarter);
    top->addSpacing(20);
    top->addWidget(p.missing, 1);

    p.grid = named(new QTableWidget(movementsPage), "RejillaApuntes",
                   QStringLiteral("Ventas, otros ingresos y gastos del trimestre"));
    p.grid->setColumnCount(ColumnCount);
    QStringList titles;
    // The titles hold accented letters, so they are decoded as UTF-8.
    for (const char* title : columnTitles)
        titles << QString::fromUtf8(title);
    p.grid->setHorizontalHeaderLabels(titles);
    p.grid->verticalHeader()->hide();
    p.grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    p.grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Moving to a cell does not open it, so the arrows can cross the grid; typing, the edit key or
    // a double click starts editing.
    p.grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::DoubleClicked);
    p.grid->horizontalHeader()->setStretchLastSection(true);
    p.grid->setTabKeyNavigation(false); // Tab leaves the grid: arrows move within it
    // One width for each entry of Column, in the same order.
    const int widths[ColumnCount] = {30, 84, 72, 130, 76, 84, 140, 64, 64, 100, 46, 80, 130, 160};
    for (int column = 0; column < ColumnCount; ++column)
        p.grid->setColumnWidth(column, widths[column]);

    auto* saveRowButton =
        button(QStringLiteral("&Guardar datos del apunte"), "BotonGuardarApunte", movementsPage);
    auto* clearRowButton =
        button(QStringLiteral("&Borrar datos del apunte"), "BotonBorrarApunte", movementsPage);
    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(saveRowButton);
    rowButtons->addWidget(clearRowButton);
    rowButtons->addWidget(
        new QLabel(QStringLiteral("Ctrl+S guarda la fila actual. Las flechas van de celda en "
                                  "celda; F2 o escribir edita."),
                   movementsPage),
        1);

    auto* orphansLabel = new QLabel(QStringLiteral("Datos fiscales cuyo movimiento ya no está en "
                                                   "Movimientos.DATA: póngalos en su apunte o bórrelos:"),
                                    movementsPage);
    p.orphanList = named(new QListWidget(movementsPage), "ListaHuerfanos",
                         QStringLiteral("Datos fiscales sin movimiento"));
    p.orphanList->setMaximumHeight(80);
    orphansLabel->setBuddy(p.orphanList);
    p.removeOrphan =
        button(QStringLiteral("Borrar datos &sin movimiento"), "BotonBorrarHuerfano", movementsPage);
    p.retieOrphan = button(QStringLiteral("Poner en el apunte &elegido de la rejilla"), "BotonPonerHuerfano",
                           movementsPage);

    auto* movementsLayout = new QVBoxLayout(movementsPage);
    movementsLayout->addLayout(top);
    movementsLayout->addWidget(p.grid, 1);
    movementsLayout->addLayout(rowButtons);
    movementsLayout->addWidget(orphansLabel);
    movementsLayout->addWidget(p.orphanList);
    auto* orphanButtons = new QHBoxLayout;
    orphanButtons->addWidget(p.retieOrphan);
    orphanButtons->addWidget(p.removeOrphan);
    orphanButtons->addStretch();
    movementsLayout->addLayout(orphanButtons);
    pages->addTab(movementsPage, QStringLiteral("A&puntes del trimestre"));

    // The quarter's boxes, the book and the yearly result: pages of their own.
    pages->addTab(new QuarterPage(p.folder, pages), QStringLiteral("Trimestre (mo&delo 130)"));
    // This page reads the files when its button is pressed, so edits made in the other tabs need
    // no signal to it.
    pages->addTab(new BookPage(p.folder, pages), QStringLiteral("&Libro registro"));
    pages->addTab(new ResultPage(p.folder, pages), QStringLiteral("Res&ultado por años"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);

    connect(saveHolderButton, &QPushButton::clicked, this,
            [this] { runShowingFailure([this] { parts_->saveHolderTyped(); }); });
    // Shared by the button and the shortcut, which differ only in what must happen before the row
    // is read. The current row is looked up at the time of the call.
    const auto saveCurrentRow = [this] {
        runShowingFailure([this] { parts_->saveRow(parts_->grid->currentRow()); });
    };
    connect(saveRowButton, &QPushButton::clicked, this, saveCurrentRow);
    auto* saveShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), movementsPage);
    connect(saveShortcut, &QShortcut::activated, this, [this, saveCurrentRow] {
        // What is being typed in a cell is part of the row.
        parts_->grid->setCurrentItem(parts_->grid->currentItem());
        // An open editor holds text the item does not have yet. Moving the focus to the grid makes
        // the editor hand its text over and close, and this must come before the save because
        // saveRow reads the items.
        if (QWidget* editor = parts_->grid->focusWidget(); editor && editor != parts_->grid)
            parts_->grid->setFocus();
        saveCurrentRow();
    });
    connect(clearRowButton, &QPushButton::clicked, this,
            [this] { runShowingFailure([this] { parts_->clearRow(parts_->grid->currentRow()); }); });
    connect(p.removeOrphan, &QPushButton::clicked, this,
            [this] { runShowingFailure([this] { parts_->removeCurrentOrphan(); }); });
    connect(p.retieOrphan, &QPushButton::clicked, this,
            [this] { runShowingFailure([this] { parts_->retieCurrentOrphan(); }); });
    // Connected after the starting year and quarter were set, so those calls do not run showLines
    // while the grid and the labels do not exist yet.
    connect(p.year, &QSpinBox::valueChanged, this,
            [this] { runShowingFailure([this] { parts_->showLines(); }); });
    connect(p.quarter, &QComboBox::currentIndexChanged, this,
            [this] { runShowingFailure([this] { parts_->showLines(); }); });
    // The first fill comes last, when all the widgets showHolder and showLines write to are in
    // place.
    refresh();
}

// Defined here because Parts is complete only in this file, and deleting it needs the full type.
FiscalBooksWindow::~FiscalBooksWindow() = default;

// Two separate boundaries, so a holder file that fails to load is reported and the movements are
// still shown.
void FiscalBooksWindow::refresh() {
    runShowingFailure([this] { parts_->showHolder(); });
    runShowingFailure([this] { parts_->showLines(); });
}
