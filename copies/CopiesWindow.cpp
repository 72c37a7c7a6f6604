/*
 * Shows the kept copies of a folder as a table and puts the selected one back after a yes/no
 * question. refresh rebuilds the rows from describeCopies and currentRecords, and stores the file
 * name as user data in the CopyName cell of whole copies alone. That stored name ties the parts
 * together: the selection handler enables the restore button by it, restoreChosen looks up the
 * copy on disk by it, and refresh finds the earlier selection again by it.
 */
#include "copies/CopiesWindow.h"

#include "data/CopyRestore.h"
#include "data/RecordLayouts.h"
#include "widgets/FailureBoundary.h"
#include "widgets/MessageBox.h"
#include "widgets/Question.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Splits the second of the day into padded hours, minutes and seconds: 37867 gives 37867 / 3600 =
// 10, 631 % 60 = 31 and 37867 % 60 = 7, shown as 10:31:07.
QString stampText(const KeptCopies::Stamp& stamp) {
    const int second = stamp.secondOfDay;
    return text(formatDate(stamp.day)) + QStringLiteral(" %1:%2:%3")
                                             .arg(second / 3600, 2, 10, QLatin1Char('0'))
                                             .arg(second / 60 % 60, 2, 10, QLatin1Char('0'))
                                             .arg(second % 60, 2, 10, QLatin1Char('0'));
}

// The order must match the header labels set in the constructor, since these values are used as
// column indexes.
enum Column { DataFile, Date, Records, Difference, Size, CopyName };

} // namespace

struct CopiesWindow::Parts {
    explicit Parts(CopyKeeper& copyKeeper) : keeper(copyKeeper) {}

    // Not owned: it must outlive the window, as restoreChosen passes it on to each restore.
    CopyKeeper& keeper;
    std::string folder;
    QTreeWidget* list = nullptr;
    QPushButton* restore = nullptr;
};

// Turns the name into the bytes the file system uses and delegates to the path constructor, so the
// folder is normalised in one place.
CopiesWindow::CopiesWindow(const QString& folder, CopyKeeper& keeper, QWidget* parent)
    : CopiesWindow(std::filesystem::path(QFile::encodeName(folder).toStdString()), keeper, parent) {}

CopiesWindow::CopiesWindow(const std::filesystem::path& folder, CopyKeeper& keeper, QWidget* parent)
    : QWidget(parent), parts_(std::make_unique<Parts>(keeper)) {
    std::error_code error;
    // Made absolute so that a later change of the current directory cannot redirect the window; if
    // that fails, the folder is used as given.
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    parts_->folder = (error ? folder : absolute).lexically_normal().string();
    // Normalising "/datos/." leaves "/datos/", which becomes "/datos" here. The size test keeps
    // the root folder "/" from turning into an empty string.
    while (parts_->folder.size() > 1 && parts_->folder.back() == '/')
        parts_->folder.pop_back();
    setObjectName(QStringLiteral("Copias"));
    setWindowTitle(QStringLiteral("Copias de seguridad de Zalvo"));

    auto* explanation = new QLabel(
        QStringLiteral(
            "Cada vez que Zalvo guarda Movimientos.DATA o Productos.DATA, la versión anterior queda "
            "en la carpeta «copias» de %1.\nElija una copia y pulse «Restaurar...» para volver a ella; "
            "la versión actual se guarda antes como copia, así que también eso se puede deshacer.")
            .arg(QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(parts_->folder)))),
        this);
    explanation->setWordWrap(true);

    parts_->list = new QTreeWidget(this);
    parts_->list->setObjectName(QStringLiteral("ListaCopias"));
    parts_->list->setRootIsDecorated(false);
    parts_->list->setHeaderLabels({QStringLiteral("Archivo"), QStringLiteral("Fecha de la copia"),
                                   QStringLiteral("Registros"), QStringLiteral("Diferencia"),
                                   QStringLiteral("Bytes"), QStringLiteral("Copia")});
    parts_->list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Every column as wide as its texts, the copy's name too (copies of one minute differ only at its
    // end): the list scrolls sideways rather than cut the last column to the window.
    parts_->list->header()->setStretchLastSection(false);

    parts_->restore = new QPushButton(QStringLiteral("&Restaurar..."), this);
    parts_->restore->setObjectName(QStringLiteral("BotonRestaurar"));
    auto* close = new QPushButton(QStringLiteral("&Cerrar"), this);
    close->setObjectName(QStringLiteral("BotonCerrar"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(parts_->restore);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(parts_->list);
    layout->addLayout(buttons);
    resize(720, 400);

    // A row without a stored name, such as a damaged copy or the "no copies yet" line, can be
    // selected but leaves the button disabled.
    connect(parts_->list, &QTreeWidget::itemSelectionChanged, this, [this] {
        const auto* item = parts_->list->currentItem();
        parts_->restore->setEnabled(item && !item->data(CopyName, Qt::UserRole).toString().isEmpty());
    });
    // restoreChosen refreshes the list itself when it succeeds. On a false result it may have
    // stopped before that point, so the list is read again here.
    connect(parts_->restore, &QPushButton::clicked, this, [this] {
        if (!runShowingFailure([this] { restoreChosen(); }))
            refresh();
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // The rows must exist before widenToTheList measures them, and the handlers above must be
    // connected before a row can be selected.
    refresh();
    widenToTheList();
}

void CopiesWindow::widenToTheList() {
    // As wide as the whole list where the screen allows, so no scrolling is needed to read a name.
    QTreeWidget& list = *parts_->list;
    layout()->activate(); // the list's place in the window, before it is shown
    list.header()->resizeSections(QHeaderView::ResizeToContents);
    const int columns = list.header()->length();
    // What the window needs around the columns: its width less the list's visible area. With a
    // window of 720, a viewport of 690, columns of 800 and a scroll bar of 15, the wanted width is
    // 800 + 30 + 15 = 845.
    const int chrome = width() - list.viewport()->width();
    int wanted = std::max(width(), columns + chrome + list.verticalScrollBar()->sizeHint().width());
    if (const QScreen* screen = this->screen())
        wanted = std::min(wanted, screen->availableGeometry().width());
    // Only ever grows the window; a list narrower than the starting width leaves it as it is.
    if (wanted > width())
        resize(wanted, height());
}

CopiesWindow::~CopiesWindow() = default;

void CopiesWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Back from another window (or from this one's own messages): the folder may have changed meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        runShowingFailure([this] { refresh(); });
}

void CopiesWindow::refresh() {
    const auto* current = parts_->list->currentItem();
    // Copied out as text because clear() deletes the items, after which `current` points to
    // nothing valid.
    const QString chosen = current ? current->data(CopyName, Qt::UserRole).toString() : QString();
    parts_->list->clear();
    for (const char* dataFile : DataFiles::kept) {
        // Read once per data file and compared with each of its copies. When the current file does
        // not load whole there is no number, and the difference column stays blank.
        const auto now = currentRecords(parts_->folder, dataFile);
        for (const CopyDescription& described : describeCopies(parts_->folder, dataFile)) {
            auto* item = new QTreeWidgetItem(parts_->list);
            item->setText(DataFile, text(described.copy.dataFileName));
            item->setText(Date, stampText(described.copy.stamp));
            item->setText(Size, QString::number(described.copy.size));
            item->setText(CopyName, text(described.copy.fileName));
            if (described.records) {
                item->setText(Records, QString::number(*described.records));
                if (now) {
                    // Counts what going back would change: a copy of 428 records against 430 now
                    // shows -2, and one of 431 shows +1. The plus sign is added by hand because
                    // QString::number writes none.
                    const int change = *described.records - *now;
                    item->setText(Difference,
                                  (change > 0 ? QStringLiteral("+") : QString()) + QString::number(change));
                }
                // This marks the row as restorable. Copies that are cut or damaged have no record
                // count, so they never get it.
                item->setData(CopyName, Qt::UserRole, text(described.copy.fileName));
            } else {
                item->setText(Records, described.cut ? QStringLiteral("cortada") : QStringLiteral("dañada"));
                item->setToolTip(Records, text(described.problem));
            }
            for (int column : {Records, Difference, Size})
                item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    // Must come before the loop below: selecting the earlier copy again fires the selection
    // handler, which turns the button back on. If that copy is gone or no longer whole, the button
    // stays off.
    parts_->restore->setEnabled(false);
    for (int i = 0; !chosen.isEmpty() && i < parts_->list->topLevelItemCount(); ++i) {
        auto* item = parts_->list->topLevelItem(i);
        if (item->data(CopyName, Qt::UserRole).toString() == chosen)
            parts_->list->setCurrentItem(item);
    }
    if (parts_->list->topLevelItemCount() == 0) {
        // Added after the search for the earlier selection and without a stored name, so it is
        // never taken for a copy.
        auto* item = new QTreeWidgetItem(parts_->list);
        item->setText(DataFile, QStringLiteral("(todavía no hay copias)"));
    }
}

// Takes the stored name from the selected row, confirms with the user, restores and reports.
// Errors thrown by findCopy or restoreCopy leave through here to the click handler's
// runShowingFailure.
void CopiesWindow::restoreChosen() {
    const auto* item = parts_->list->currentItem();
    const QString name = item ? item->data(CopyName, Qt::UserRole).toString() : QString();
    if (name.isEmpty())
        return;
    // Looked up on disk again, since the file may have gone since the list was read. Holding the
    // copy by value also matters: refresh may run when the question closes and delete the row, so
    // `item` must not be used after this point.
    const KeptCopies::Copy copy = findCopy(parts_->folder, name.toStdString());
    if (!askYesNo(QStringLiteral("¿Volver a la copia de %1 del %2?\nLa versión actual de %1 se guarda antes "
                                 "como copia, por si quiere volver a ella.")
                      .arg(text(copy.dataFileName), stampText(copy.stamp))))
        return;
    const auto kept = restoreCopy(parts_->folder, copy, parts_->keeper);
    // Done before the message, so the list behind it already shows the new state.
    refresh();
    QString done = QStringLiteral("Restaurada la copia del %1 en %2.")
                       .arg(stampText(copy.stamp), text(copy.dataFileName));
    if (kept)
        done += QStringLiteral(" La versión que había se ha guardado como %1.").arg(text(*kept));
    showMessage(MessageKind::Information, done);
}
