/*
 * Builds the page once, then fills one label from the books on disk. Showing the page and changing
 * the year or quarter all lead to showFigures, which loads the inputs again, computes the quarter
 * and replaces the whole text. Nothing loaded is kept between calls.
 */
#include "fiscal/ui/QuarterPage.h"

#include "fiscal/books/LoadBookInputs.h"
#include "fiscal/books/QuarterFigures.h"
#include "fiscal/ui/FiscalText.h"
#include "fiscal/ui/NamedControls.h"
#include "fiscal/ui/YearQuarterRow.h"
#include "widgets/FailureBoundary.h"

#include <QComboBox>
#include <QDate>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

QuarterPage::QuarterPage(std::string folder, QWidget* parent) : QWidget(parent), folder_(std::move(folder)) {
    const YearQuarterRow top =
        yearQuarterRow(this, "EditAnioCasillas", QStringLiteral("Año del trimestre"),
                       "ComboTrimestreCasillas", QStringLiteral("Trim&estre:"), QStringLiteral("Trimestre"));
    year_ = top.year;
    quarter_ = top.quarter;
    top.layout->addStretch();

    figures_ = named(new QLabel(this), "EtiquetaCasillas", QStringLiteral("Cifras del trimestre"));
    figures_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    figures_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    figures_->setWordWrap(true);
    figures_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* note = new QLabel(QStringLiteral("Escriba [08] a [11] a mano en la sección II del modelo 130: su "
                                           "importación de libros rellena solo la sección I."),
                            this);
    note->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top.layout);
    layout->addWidget(figures_, 1);
    layout->addWidget(note);

    // Connected after the row has set today's year and quarter, so building the page reads no
    // files; the first figures come with showEvent.
    connect(year_, &QSpinBox::valueChanged, this, [this] { showFigures(); });
    connect(quarter_, &QComboBox::currentIndexChanged, this, [this] { showFigures(); });
}

void QuarterPage::showFigures() {
    runShowingFailure([this] {
        // Loaded outside the inner try: an exception here goes to runShowingFailure and the label
        // keeps its earlier text.
        const BookInputs inputs = loadBookInputs(folder_);
        try {
            // The combo's index runs from 0 to 3 and the quarter from 1 to 4: "3T" is index 2 and
            // is asked for as 3.
            const QuarterFigures figures =
                quarterFigures(inputs.holder, inputs.movements, year_->value(), quarter_->currentIndex() + 1);
            figures_->setText(utf8Text(quarterText(figures, false)).trimmed());
        } catch (const QuarterNotComputed& notComputed) {
            // Not a failure: the holder's activity has no boxes here, and the page says why.
            figures_->setText(utf8Text(notComputed.what()));
        }
    });
}

void QuarterPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    showFigures();
}
