/*
 * Presents a table to Qt views as rows and columns. Signals of the data source arrive in mirror(),
 * which compares a fresh snapshot with shown_, the state the views were last told, and announces
 * the difference as an insertion, a removal, changed cells or a full reset. Row numbers coming
 * from views are translated by rowRef() against shown_, while the texts are read from the live
 * table. Writes run the other way: setData() makes the record current, puts the table in edit and
 * sets the field; what the source then signals comes back through mirror().
 */
#include "widgets/MemTableModel.h"

#include "data/Errors.h"
#include "data/TableMessages.h"
#include "data/TypedNumber.h"
#include "data/Windows1252.h"
#include "widgets/FailureBoundary.h"
#include "widgets/ShownText.h"

namespace {

// Decides alignment only: setData() parses Float texts itself but hands Integer texts to the
// field.
bool isNumber(const TField& field) {
    return field.Kind() == ValueKind::Float || field.Kind() == ValueKind::Integer;
}

} // namespace

MemTableModel::MemTableModel(TDataSource* source, QObject* parent)
    : QAbstractTableModel(parent), source_(source) {
    // Without a source, table() stays null and the model has no rows.
    if (source_) {
        connect(source_, &TDataSource::layoutChanged, this, &MemTableModel::reset);
        // The four events share one comparison; the event only helps mirror() choose how much to
        // announce.
        connect(source_, &TDataSource::stateChanged, this, [this] { mirror(TableEvent::State); });
        connect(source_, &TDataSource::currentChanged, this, [this] { mirror(TableEvent::Current); });
        connect(source_, &TDataSource::dataChanged, this, [this] { mirror(TableEvent::Data); });
        connect(source_, &TDataSource::recordChanged, this, [this] { mirror(TableEvent::Record); });
    }
    resolveColumns();
    shown_ = snapshot();
}

void MemTableModel::setColumns(std::vector<TColumn> columns) {
    columns_ = std::move(columns);
    reset();
}

// Rechecks the cached index against the live field count, because columnFields_ is refreshed only
// by resolveColumns(). A result of 0 or more therefore also guarantees that table() is not null,
// which callers rely on.
int MemTableModel::fieldOfColumn(int column) const {
    if (column < 0 || static_cast<std::size_t>(column) >= columnFields_.size())
        return -1;
    const int field = columnFields_[static_cast<std::size_t>(column)];
    const TMemTable* t = table();
    return t && field < t->FieldCount() ? field : -1;
}

// Rebuilds shownColumns_ and columnFields_ together, so that both have one entry per column at the
// same position. columns_ stays as configured: when it is empty, the columns are derived anew from
// the table's visible fields after each layout change.
void MemTableModel::resolveColumns() {
    shownColumns_ = columns_;
    columnFields_.clear();
    TMemTable* t = table();
    if (shownColumns_.empty() && t) {
        for (int i = 0; i < t->FieldCount(); ++i) {
            if (!t->Fields(i).Visible())
                continue;
            TColumn column;
            column.FieldName = t->Fields(i).FieldName();
            shownColumns_.push_back(std::move(column));
        }
    }
    // A column whose field is not found keeps its place with -1, so it shows empty cells and
    // cannot be edited.
    for (const TColumn& column : shownColumns_) {
        const TField* field = t ? t->FindField(column.FieldName) : nullptr;
        columnFields_.push_back(field ? field->Index() : -1);
    }
}

// An absent or inactive table yields the defaults: no records, and -1 for every position.
MemTableModel::Shown MemTableModel::snapshot() const {
    Shown shown;
    const TMemTable* t = table();
    if (!t || !t->Active())
        return shown;
    shown.records = t->RecordCount();
    shown.pending = t->pendingInsertIndex();
    shown.current = t->currentIndex();
    shown.state = t->State();
    return shown;
}

// Translates a view row into a record number by taking out the pending row and the row being
// removed. With 5 records and pending = 2, row 1 is record 1, row 2 is the pending one and row 3
// is record 2. With removedAt = 1, row 1 reads nothing and row 2 reads record 1, since the table
// has already closed the gap.
MemTableModel::RowRef MemTableModel::rowRef(int row) const {
    if (row < 0 || row >= shown_.rows())
        return {RowKind::None, -1};
    int record = row;
    if (shown_.pending >= 0) {
        if (record == shown_.pending)
            return {RowKind::Pending, -1};
        if (record > shown_.pending)
            --record;
    }
    if (shown_.removedAt >= 0) {
        if (record == shown_.removedAt)
            return {RowKind::None, -1};
        if (record > shown_.removedAt)
            --record;
    }
    return {RowKind::Record, record};
}

// Columns and shown_ change between the begin and end calls, so views keep the old shape until
// they are told to drop it. tableFollowed comes last, when the model can be read again.
void MemTableModel::reset() {
    beginResetModel();
    resolveColumns();
    shown_ = snapshot();
    endResetModel();
    emit tableFollowed();
}

// Tells the views what changed since the last notification. The table has already changed, so rows
// are read through shown_ until each structural change has been announced. Cells are announced as
// changed only when their values may have changed: views rewrite the open cell editor from them.
void MemTableModel::mirror(TableEvent event) {
    const Shown now = snapshot();
    // Tells a pending row coming or going from a change in the number of records.
    const bool sameRecords = now.records == shown_.records;
    const bool stateChange = event == TableEvent::State;
    // Equal row counts also cover posting a new record: 5 records plus the pending one are 6 rows,
    // and so are the 6 records afterwards. No insertion is announced then, only changed cells.
    if (now.rows() == shown_.rows()) {
        // Going from browse to edit changes the indicator but no value. Announcing cells here
        // would overwrite the text in the open editor, so only the vertical header is refreshed.
        const bool editBegins = shown_.state == TDataSetState::dsBrowse && now.state == TDataSetState::dsEdit;
        shown_ = now;
        if (event == TableEvent::Current || (stateChange && editBegins)) {
            if (now.rows() > 0)
                emit headerDataChanged(Qt::Vertical, 0, now.rows() - 1);
        } else if (event == TableEvent::Record) {
            emitRowChanged(currentRow());
        } else {
            emitAllChanged();
        }
    } else if (stateChange && sameRecords && now.pending >= 0 && shown_.pending < 0) {
        // A pending row appeared. shown_ is replaced between the two calls, so rowCount() gives
        // the old count before the insertion and the new one after it.
        beginInsertRows({}, now.pending, now.pending);
        shown_ = now;
        endInsertRows();
        emitAllChanged();
    } else if (stateChange && sameRecords && now.pending < 0 && shown_.pending >= 0) {
        // The pending row went away and the record count stayed the same: the new record was
        // abandoned.
        beginRemoveRows({}, shown_.pending, shown_.pending);
        shown_ = now;
        endRemoveRows();
        emitAllChanged();
    } else if (stateChange && now.records == shown_.records - 1 && now.pending < 0 && shown_.pending < 0 &&
               shown_.current >= 0 && shown_.current < shown_.records) {
        // Delete: the record that was current went away.
        shown_.removedAt = shown_.current;
        // With removedAt set, views that still read rows at this point get nothing for the deleted
        // one and the right records after it. If record 2 of 5 is deleted, row 3 reads what is now
        // record 2. Assigning the new snapshot afterwards sets removedAt back to -1.
        beginRemoveRows({}, shown_.removedAt, shown_.removedAt);
        shown_ = now;
        endRemoveRows();
        emitAllChanged();
    } else {
        // A difference that fits no single row change rebuilds the views. reset() emits
        // tableFollowed itself, hence the return.
        reset();
        return;
    }
    emit tableFollowed();
}

// Leaves early without rows, as there is no valid range to announce. Without columns the headers
// are still refreshed.
void MemTableModel::emitAllChanged() {
    const int rows = shown_.rows();
    if (rows == 0)
        return;
    if (columnCount() > 0)
        emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, 0, rows - 1);
}

void MemTableModel::emitRowChanged(int row) {
    if (row < 0 || row >= shown_.rows() || columnCount() == 0)
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, row, row);
}

// Answers from shown_, so the row always matches what the views know, even before a table change
// has been mirrored.
int MemTableModel::currentRow() const {
    return shown_.pending >= 0 ? shown_.pending : shown_.current;
}

// Ends a pending insert or an edit of another record, then moves the cursor. If Post() throws, the
// move is not reached; setData() and the grid call this inside runShowingFailure().
void MemTableModel::makeCurrent(int row) {
    TMemTable* t = table();
    if (!t || !t->Active() || row < 0 || row >= shown_.rows())
        return;
    const int pending = t->pendingInsertIndex();
    if (row == pending)
        return;
    // Remember the record asked for: posting may move the pending one within a sorted table.
    const int orderIndex = (t->State() == TDataSetState::dsInsert && row > pending) ? row - 1 : row;
    if (orderIndex >= t->RecordCount())
        return; // the view asks for a row the table has just dropped
    // The place identifies the record while its index may shift. With pending = 2, row 4 is order
    // index 3; once the insert is posted or cancelled, indexOfPlace() gives that record's index at
    // that moment.
    const std::uint32_t targetPlace = t->PlaceAt(orderIndex);
    switch (t->State()) {
    case TDataSetState::dsInsert:
        t->Modified() ? t->Post() : t->Cancel();
        break;
    case TDataSetState::dsEdit:
        // Asking for the record already being edited keeps its edit open.
        if (row == t->currentIndex())
            return;
        t->Modified() ? t->Post() : t->Cancel();
        break;
    default:
        break;
    }
    // The move is skipped when the lookup gives a negative index or the cursor is already there.
    const int target = t->indexOfPlace(targetPlace);
    if (target >= 0 && target != t->currentIndex())
        t->moveTo(target);
}

int MemTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown_.rows();
}

int MemTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shownColumns_.size());
}

// Texts come from the field objects for the record being typed into and from textAt() for the
// others, which are read by index.
QString MemTableModel::cellText(const RowRef& ref, int field) const {
    const TMemTable* t = table();
    if (!t || field < 0 || field >= t->FieldCount())
        return {};
    const TField& f = t->Fields(field);
    switch (ref.kind) {
    case RowKind::Pending:
        // The pending row can still be asked for after the table has left insert, until its
        // removal is announced; it is blank then.
        return t->State() == TDataSetState::dsInsert ? shownText(f.AsString()) : QString();
    case RowKind::Record:
        // The record being edited shows what has been typed into it so far.
        if (t->State() == TDataSetState::dsEdit && ref.record == t->currentIndex())
            return shownText(f.AsString());
        return shownText(t->textAt(ref.record, field));
    case RowKind::None:
        break;
    }
    return {};
}

QVariant MemTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int field = fieldOfColumn(index.column());
    switch (role) {
    case Qt::DisplayRole:
    // Both roles give the same text, which setData() relies on to recognise an unchanged editor.
    case Qt::EditRole:
        return cellText(rowRef(index.row()), field);
    case Qt::TextAlignmentRole: {
        Qt::Alignment alignment = shownColumns_[static_cast<std::size_t>(index.column())].Alignment;
        // A configured horizontal alignment wins; without one, the kind of the field decides.
        if (!(alignment & Qt::AlignHorizontal_Mask))
            alignment = field >= 0 && isNumber(table()->Fields(field)) ? Qt::AlignRight : Qt::AlignLeft;
        return (alignment | Qt::AlignVCenter).toInt();
    }
    default:
        return {};
    }
}

QVariant MemTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        if (section < 0 || section >= shown_.rows())
            return {};
        if (role == Qt::DisplayRole)
            return QString();
        // An invalid variant converts to 0, which is NoIndicator, so the header draws nothing for
        // other rows.
        if (role != IndicatorRole || section != currentRow())
            return {};
        switch (table()->State()) {
        case TDataSetState::dsInsert:
            return InsertIndicator;
        case TDataSetState::dsEdit:
            return EditIndicator;
        default:
            return CurrentIndicator;
        }
    }
    if (section < 0 || static_cast<std::size_t>(section) >= shownColumns_.size())
        return {};
    const TColumn& column = shownColumns_[static_cast<std::size_t>(section)];
    switch (role) {
    case Qt::DisplayRole: {
        if (!column.Title.isEmpty())
            return column.Title;
        // An untitled column whose field is missing is headed by its configured field name.
        const int field = fieldOfColumn(section);
        // Field names are Windows-1252 like the file that defines them.
        return QString::fromStdString(
            windows1252ToUtf8(field >= 0 ? table()->Fields(field).DisplayName() : column.FieldName));
    }
    case Qt::TextAlignmentRole:
        return (column.TitleAlignment | Qt::AlignVCenter).toInt();
    default:
        return {};
    }
}

Qt::ItemFlags MemTableModel::flags(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int field = fieldOfColumn(index.column());
    // The test of field must come before table() is used, since it rules out a null table.
    if (!readOnly_ && field >= 0 && !shownColumns_[static_cast<std::size_t>(index.column())].ReadOnly &&
        !table()->Fields(field).ReadOnly() && table()->Active())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool MemTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // The grid switches writes off while it follows the table, so an editor closing at that moment
    // cannot write its text into another record.
    if (role != Qt::EditRole || !writesEnabled_ || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString text = value.toString();
    // An editor closed without a change must not start an edit: an untouched new row stays untouched.
    if (text == data(index, Qt::EditRole).toString())
        return true;
    TMemTable& t = *table();
    const int field = fieldOfColumn(index.column());
    const FileText stored = fileTextOf(text);
    return runShowingFailure(
        [&] {
            // Making the record current comes first, so a failure while posting the previous
            // record stops the write before this one is touched.
            makeCurrent(index.row());
            t.Edit();
            TField& target = t.Fields(field);
            // A number is read as the numeric boxes read it, grouped as shown or plain; an emptied
            // cell leaves the field without value.
            if (target.Kind() == ValueKind::Float && !text.trimmed().isEmpty()) {
                const auto number = readTypedNumber(stored.bytes(), t.Settings());
                // The exception leaves the field as it was, and its message goes out through
                // valueRefused.
                if (!number)
                    throw EConvertError(
                        formatMessage(msgInvalidFloatForField,
                                      {text.toStdString(), windows1252ToUtf8(target.DisplayName())}));
                target.SetAsFloat(*number);
            } else {
                target.SetAsString(stored);
            }
            // Reached only when the field took the value; the grid then forgets the text it kept
            // from an earlier refusal.
            emit valueStored();
        },
        [this](const QString& message) { emit valueRefused(message); });
}
