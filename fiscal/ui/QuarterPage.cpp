#include "fiscal/ui/QuarterPage.h"

#include "fiscal/books/LoadBookInputs.h"
#include "fiscal/books/QuarterFigures.h"
#include "fiscal/ui/FiscalText.h"
#include "fiscal/ui/NamedControls.h"
#include "widgets/FailureBoundary.h"

#include <QComboBox>
#include <QDate>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

QuarterPage::QuarterPage(std::string folder, QWidget* parent) : QWidget(parent), folder_(std::move(folder)) {
    year_ = named(new QSpinBox(this), "EditAnioCasillas", QStringLiteral("Año del trimestre"));
    year_->setRange(1900, 9999);
    year_->setValue(QDate::currentDate().year());
    quarter_ = named(new QComboBox(this), "ComboTrimestreCasillas", QStringLiteral("Trimestre"));
    quarter_->addItems(
        {QStringLiteral("1T"), QStringLiteral("2T"), QStringLiteral("3T"), QStringLiteral("4T")});
    quarter_->setCurrentIndex((QDate::currentDate().month() - 1) / 3);
    auto* yearLabel = new QLabel(QStringLiteral("Añ&o:"), this);
    yearLabel->setBuddy(year_);
    auto* quarterLabel = new QLabel(QStringLiteral("Trim&estre:"), this);
    quarterLabel->setBuddy(quarter_);
    auto* top = new QHBoxLayout;
    top->addWidget(yearLabel);
    top->addWidget(year_);
    top->addWidget(quarterLabel);
    top->addWidget(quarter_);
    top->addStretch();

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
    layout->addLayout(top);
    layout->addWidget(figures_, 1);
    layout->addWidget(note);

    connect(year_, &QSpinBox::valueChanged, this, [this] { showFigures(); });
    connect(quarter_, &QComboBox::currentIndexChanged, this, [this] { showFigures(); });
}

void QuarterPage::showFigures() {
    runShowingFailure([this] {
        const BookInputs inputs = loadBookInputs(folder_);
        try {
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
