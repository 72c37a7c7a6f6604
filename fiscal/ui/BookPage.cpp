/*
 * Builds the page that writes the yearly record book to an Excel file. The button runs writeBook,
 * which loads the inputs, has the book checked and built in memory, asks for a path, asks again
 * before replacing a file, and only then writes. Leaving at either question writes nothing, and
 * failures are shown by runShowingFailure.
 */
#include "fiscal/ui/BookPage.h"

#include "data/LocalDay.h"
#include "fiscal/books/BookWorkbook.h"
#include "fiscal/books/LoadBookInputs.h"
#include "fiscal/ui/FiscalText.h"
#include "fiscal/ui/NamedControls.h"
#include "fiscal/ui/YearQuarterRow.h"
#include "widgets/FailureBoundary.h"
#include "widgets/Question.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <filesystem>

BookPage::BookPage(std::string folder, QWidget* parent, PathQuestion askPath)
    : QWidget(parent), folder_(std::move(folder)), askPath_(std::move(askPath)) {
    const YearQuarterRow top =
        yearQuarterRow(this, "EditAnioLibro", QStringLiteral("Año del libro"), "ComboHastaLibro",
                       QStringLiteral("&Hasta el trimestre:"), QStringLiteral("Hasta el trimestre"));
    year_ = top.year;
    lastQuarter_ = top.quarter;
    auto* writeButton = button(QStringLiteral("&Escribir libro..."), "BotonEscribirLibro", this);
    top.layout->addWidget(writeButton);
    top.layout->addStretch();

    auto* about = new QLabel(
        QStringLiteral("El libro registro del año, del 1 de enero al final del trimestre, en el formato "
                       "electrónico común de la Agencia Tributaria: para la gestoría, Renta WEB o el "
                       "modelo 130. Antes de escribirlo se comprueba; si algún apunte no vale, no se "
                       "escribe nada y se listan los apuntes que corregir."),
        this);
    about->setWordWrap(true);
    written_ = named(new QLabel(this), "EtiquetaLibroEscrito", QStringLiteral("Libro escrito"));
    written_->setWordWrap(true);
    // Lets the path be selected and copied with the mouse or the keyboard.
    written_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top.layout);
    layout->addWidget(about);
    layout->addWidget(written_);
    layout->addStretch();

    connect(writeButton, &QPushButton::clicked, this, [this] { writeBook(); });
}

// Gives the path from askPath_ when one was passed in, without opening a dialog; otherwise from
// Qt's dialog. An empty result means cancelled, and writeBook stops on it.
QString BookPage::askedPath(const QString& suggested) {
    if (askPath_)
        return askPath_(suggested);
    QFileDialog dialog(this, QStringLiteral("Guardar libro registro"), suggested,
                       QStringLiteral("Libro de Excel (*.xlsx)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // asked below, the same way for every path
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty string, the same as a cancel, should the list be empty.
    return dialog.selectedFiles().value(0);
}

void BookPage::writeBook() {
    runShowingFailure([this] {
        // Read from the folder on each press, so the book takes in details saved since the window
        // was opened.
        const BookInputs inputs = loadBookInputs(folder_);
        const int year = year_->value();
        // Checked first: a refused book is told before anything is asked, and nothing is written.
        const std::string bytes = checkedBookBytes(inputs.holder, inputs.movements, year,
                                                   lastQuarter_->currentIndex() + 1, localToday());
        const QString suggested = QDir(QString::fromStdString(folder_))
                                      .absoluteFilePath(utf8Text(bookFileName(inputs.holder, year)));
        const QString path = askedPath(suggested);
        if (path.isEmpty())
            return;
        // Asked here because the dialog's own question is turned off and askPath_ may give the
        // path of an existing file.
        if (QFileInfo::exists(path) && !askYesNo(QStringLiteral("El archivo %1 ya existe. ¿Reemplazarlo?")
                                                     .arg(QDir::toNativeSeparators(path))))
            return;
        writeBookFile(path.toStdString(), bytes, folder_);
        // Reached only after a successful write: after a cancel or a failure the label still names
        // the last book written.
        written_->setText(QStringLiteral("Libro escrito en %1").arg(QDir::toNativeSeparators(path)));
    });
}
