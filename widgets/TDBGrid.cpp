#include "widgets/TDBGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

#include "widgets/FailureBoundary.h"
#include "widgets/Question.h"
#include "widgets/RowIndicatorHeader.h"
#include "widgets/Windows1252Validator.h"

// Cell editor of the grid. The keys that act on records reach the grid even while a cell is being
// typed into, as they would with the editor closed.
class GridEditorDelegate : public QStyledItemDelegate {
public:
    explicit GridEditorDelegate(TDBGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        grid_->openEditor_ = editor;
        const TMemTable* table = grid_->table();
        const int field = grid_->tableModel() ? grid_->tableModel()->fieldOfColumn(index.column()) : -1;
        if (auto* line = qobject_cast<QLineEdit*>(editor);
            line && table && field >= 0 && isSizedText(table->Fields(field).DataType())) {
            line->setMaxLength(table->Fields(field).Size());
            Windows1252Validator::install(*line);
        }
        // The record goes into edit at the first key typed, so that the navigator offers post and cancel.
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            connect(line, &QLineEdit::textEdited, grid_, [grid = grid_] { grid->beginRecordEdit(); });
        return editor;
    }

    // A cell whose text was refused opens again with that text, for correction.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (line && grid_->refusedPending_ && index == grid_->refusedIndex_) {
            line->setText(grid_->refusedText_);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            // One move can write the cell twice (as the focus leaves it, then as the current cell
            // changes): the text refused a moment ago is not refused, and shown, a second time.
            if (grid_->refusedJustNow_ && grid_->refusedPending_ && index == grid_->refusedIndex_ &&
                line->text() == grid_->refusedText_) {
                grid_->refused_ = true;
                return;
            }
            grid_->writtenIndex_ = index;
            grid_->writtenText_ = line->text();
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

protected:
    bool eventFilter(QObject* editor, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Insert:
                QCoreApplication::sendEvent(grid_, key);
                return true;
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                if (!(key->modifiers() & Qt::ControlModifier))
                    break;
                QCoreApplication::sendEvent(grid_, key);
                return true;
            case Qt::Key_Delete:
            case Qt::Key_Escape:
                if (grid_->handleRecordKey(key))
                    return true;
                break;
            default:
                break;
            }
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    TDBGrid* grid_;
};

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent) {
    setVerticalHeader(new RowIndicatorHeader(this));
    setItemDelegate(new GridEditorDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setFixedWidth(12);
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { emit CellClick(index.column()); });
    connect(qApp, &QApplication::focusChanged, this, &TDBGrid::focusMoved);
    applyOptions();
}

TMemTable* TDBGrid::table() const {
    return source_ ? source_->DataSet() : nullptr;
}

bool TDBGrid::canEdit() const {
    return (options_ & dgEditing) && !readOnly_;
}

void TDBGrid::setDataSource(TDataSource* source) {
    if (source == source_)
        return;
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    MemTableModel* old = model_;
    model_ = nullptr;
    if (source_) {
        model_ = new MemTableModel(source_, this);
        model_->setColumns(columns_);
        connect(model_, &MemTableModel::tableFollowed, this, &TDBGrid::followTable);
        connect(model_, &MemTableModel::valueRefused, this, [this] {
            refused_ = refusedPending_ = true;
            refusedIndex_ = writtenIndex_;
            refusedText_ = writtenText_;
            refusedJustNow_ = true;
            QMetaObject::invokeMethod(
                this, [this] { refusedJustNow_ = false; }, Qt::QueuedConnection);
        });
        connect(model_, &MemTableModel::valueStored, this, [this] { refusedPending_ = false; });
        connect(source_, &TDataSource::stateChanged, this, [this] {
            if (!source_->Editing())
                refusedPending_ = false;
        });
        connect(model_, &QAbstractItemModel::modelReset, this, &TDBGrid::applyColumnLayout);
        // A row leaves (a deletion, an abandoned new record): its open cell edit goes with it, and the
        // view's own move to a neighbour row is not the user's, since the table has already made the
        // following record current. Connected before the view's own handlers, so these run first.
        connect(model_, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] {
            if (QWidget* editor = openEditor())
                closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            removingRows_ = true;
            model_->setWritesEnabled(false);
        });
        connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] {
            removingRows_ = false;
            model_->setWritesEnabled(true);
        });
        connect(source_, &TDataSource::updateDataRequested, this, [this] {
            if (!commitEditor())
                source_->updateDataFailed();
        });
    }
    setModel(model_);
    delete old;
    applyOptions();
    applyColumnLayout();
    followTable();
}

void TDBGrid::setColumns(std::vector<TColumn> columns) {
    columns_ = std::move(columns);
    if (model_)
        model_->setColumns(columns_);
    applyColumnLayout();
}

void TDBGrid::setOptions(TDBGridOptions options) {
    options_ = options;
    applyOptions();
}

void TDBGrid::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    applyOptions();
}

void TDBGrid::applyOptions() {
    horizontalHeader()->setVisible(options_ & dgTitles);
    verticalHeader()->setVisible(options_ & dgIndicator);
    horizontalHeader()->setSectionResizeMode((options_ & dgColumnResize) ? QHeaderView::Interactive
                                                                         : QHeaderView::Fixed);
    setShowGrid(options_ & (dgColLines | dgRowLines));
    setTabKeyNavigation(options_ & dgTabs);
    setEditTriggers(canEdit() ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                              : QAbstractItemView::NoEditTriggers);
    if (model_)
        model_->setReadOnly(!canEdit());
}

void TDBGrid::applyColumnLayout() {
    if (!model_)
        return;
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int column = 0; column < model_->columnCount(); ++column) {
        int width = static_cast<std::size_t>(column) < columns_.size()
                        ? columns_[static_cast<std::size_t>(column)].Width
                        : 0;
        if (width <= 0) {
            const int field = model_->fieldOfColumn(column);
            width = (field >= 0 ? table()->Fields(field).DisplayWidth() : 10) * digit + 4;
        }
        setColumnWidth(column, width);
    }
}

bool TDBGrid::hasFocusInside() const {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

// A released editor is hidden before it is deleted later.
QWidget* TDBGrid::openEditor() const {
    return openEditor_ && !openEditor_->isHidden() ? openEditor_.data() : nullptr;
}

bool TDBGrid::commitEditor() {
    QWidget* editor = openEditor();
    if (!editor)
        return true;
    refused_ = false;
    commitData(editor);
    return !refused_;
}

void TDBGrid::openEditorIfAlwaysShown() {
    if (!(options_ & dgAlwaysShowEditor) || !canEdit() || !model_ ||
        state() == QAbstractItemView::EditingState)
        return;
    const QModelIndex index = currentIndex();
    if (index.isValid() && (model_->flags(index) & Qt::ItemIsEditable) && hasFocusInside())
        edit(index, QAbstractItemView::AllEditTriggers, nullptr);
}

// The table moved, or changed under the grid: select the row of its current record.
void TDBGrid::followTable() {
    if (moving_ || !model_)
        return;
    {
        const QScopedValueRollback following(following_, true);
        model_->setWritesEnabled(false);
        const int row = model_->currentRow();
        if (row < 0) {
            if (selectionModel() && currentIndex().isValid())
                selectionModel()->clearCurrentIndex();
        } else if (currentIndex().row() != row) {
            int column = currentIndex().isValid() ? currentIndex().column() : 0;
            while (column + 1 < model_->columnCount() && isColumnHidden(column))
                ++column;
            setCurrentIndex(model_->index(row, column));
        }
        model_->setWritesEnabled(true);
    }
    selectCurrentCell();
    verticalHeader()->viewport()->update();
    openEditorIfAlwaysShown();
}

// The highlighted cell is always the current one, on the current record's row. A mouse press selects
// the cell it lands on after the current index has been set, which may have been refused or moved by
// the table since; so the selection is put back on the current cell after each move.
void TDBGrid::selectCurrentCell() {
    QItemSelectionModel* selection = selectionModel();
    if (!selection)
        return;
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        if (selection->hasSelection())
            selection->clearSelection();
        return;
    }
    const QModelIndexList selected = selection->selectedIndexes();
    if (selected.size() != 1 || selected.front() != current)
        selection->select(current, QItemSelectionModel::ClearAndSelect);
}

void TDBGrid::mousePressEvent(QMouseEvent* event) {
    QTableView::mousePressEvent(event);
    selectCurrentCell();
}

void TDBGrid::mouseMoveEvent(QMouseEvent* event) {
    QTableView::mouseMoveEvent(event);
    selectCurrentCell();
}

void TDBGrid::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    selectCurrentCell();
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (following_ || removingRows_) {
        QTableView::currentChanged(current, previous);
        return;
    }
    {
        const QScopedValueRollback moving(moving_, true);
        QTableView::currentChanged(current, previous); // writes what was typed into the cell left
        if (refusedPending_ && previous.isValid() && source_ && source_->Editing() &&
            (current.row() != previous.row() || previous == refusedIndex_)) {
            // A text of this record was refused: the record, and the refused cell with the text as typed,
            // stay until corrected or abandoned (Escape).
            {
                const QScopedValueRollback following(following_, true);
                setCurrentIndex(previous);
            }
            selectCurrentCell();
            openEditorIfAlwaysShown();
            return;
        }
        if (current.isValid() && model_ && (!previous.isValid() || current.row() != previous.row()))
            runShowingFailure([&] { model_->makeCurrent(current.row()); });
    }
    followTable();
}

// The editor may already be open on that cell: the grid opens it itself when always shown.
bool TDBGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (openEditor() && index == currentIndex())
        return true;
    return QTableView::edit(index, trigger, event);
}

void TDBGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (editor == openEditor_)
        openEditor_ = nullptr;
    // Closing hands the focus back to the grid, which must not reopen an editor there and then.
    const QScopedValueRollback closing(closingEditor_, true);
    QTableView::closeEditor(editor, hint);
}

void TDBGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    if (!moving_ && !following_ && !closingEditor_)
        openEditorIfAlwaysShown();
}

// Leaving the grid for another control of the window abandons a new record nothing was typed into.
// Focus going to another window (a message box) does not count.
void TDBGrid::focusMoved(QWidget* old, QWidget* now) {
    const auto inside = [this](const QWidget* widget) {
        return widget && (widget == this || isAncestorOf(widget));
    };
    if (!inside(old) || inside(now) || !now || now->window() != window())
        return;
    TMemTable* t = table();
    if ((options_ & dgCancelOnExit) && t && t->State() == TDataSetState::dsInsert && !t->Modified())
        runShowingFailure([t] { t->Cancel(); });
}

void TDBGrid::keyPressEvent(QKeyEvent* event) {
    // Ctrl+Tab leaves a grid whose Tab walks its cells, as in every control that takes Tab itself.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        (event->modifiers() & Qt::ControlModifier)) {
        leaveByKeyboard(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        return;
    }
    if (!handleRecordKey(event))
        QTableView::keyPressEvent(event);
    selectCurrentCell();
}

// The next control of the window's tab order outside the grid takes the focus; the open cell editor is
// written as its focus goes.
void TDBGrid::leaveByKeyboard(bool forward) {
    const auto takesTab = [this](QWidget* widget) {
        return widget->window() == window() && !isAncestorOf(widget) && widget->isVisible() &&
               widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
    };
    QWidget* next = this;
    do
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
    while (next != this && !takesTab(next));
    if (next != this)
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool TDBGrid::handleRecordKey(QKeyEvent* event) {
    TMemTable* t = table();
    if (!t || !t->Active() || !model_)
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Delete:
        if (modifiers != Qt::ControlModifier)
            return false;
        deleteCurrentRecord();
        return true;
    case Qt::Key_Insert:
        if (modifiers != Qt::NoModifier)
            return false;
        if (canEdit() && allowInsert_)
            insertRecord();
        return true;
    case Qt::Key_Escape:
        if (modifiers != Qt::NoModifier || !source_->Editing())
            return false;
        if (QWidget* editor = openEditor())
            closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        runShowingFailure([t] { t->Cancel(); });
        return true;
    case Qt::Key_Down:
        if (modifiers != Qt::NoModifier || currentIndex().row() != model_->rowCount() - 1)
            return false;
        if (!commitEditor())
            return true;
        // Below a new record nothing was typed into there is nothing more to add.
        if (t->State() == TDataSetState::dsInsert && !t->Modified())
            return true;
        if (!canEdit() || !allowAppend_)
            return false;
        appendRecord();
        return true;
    default:
        return false;
    }
}

void TDBGrid::beginRecordEdit() {
    TMemTable* t = table();
    if (t && t->State() == TDataSetState::dsBrowse && t->currentIndex() == currentIndex().row())
        runShowingFailure([t] { t->Edit(); });
}

void TDBGrid::appendRecord() {
    runShowingFailure([this] { table()->Append(); });
}

void TDBGrid::insertRecord() {
    if (!commitEditor())
        return;
    runShowingFailure([this] { table()->Insert(); });
}

void TDBGrid::deleteCurrentRecord() {
    TMemTable* t = table();
    if (readOnly_ || !t || !t->Active())
        return;
    if (t->IsEmpty() && t->State() != TDataSetState::dsInsert)
        return;
    if ((options_ & dgConfirmDelete) && !askYesNo(QStringLiteral("¿Borrar registro?")))
        return;
    if (QWidget* editor = openEditor())
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    runShowingFailure([t] { t->Delete(); });
}
