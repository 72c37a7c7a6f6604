#pragma once

#include <QAbstractTableModel>
#include <QPointer>

#include <vector>

#include "widgets/TColumn.h"
#include "widgets/TDataSource.h"

// Item model over the table of a data source: one row per record of the current ordering, plus the
// pending new record at pendingInsertIndex() while inserting; one column per configured column.
// Texts are the fields' texts under the table's regional settings, converted to UTF-8. Writing a cell
// makes its record current, puts the table in edit and sets the field from the text; a text the field
// refuses is reported with the field's message through showMessage() and nothing is stored.
class MemTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Vertical header role giving the row's indicator (RowIndicator as int).
    static constexpr int IndicatorRole = Qt::UserRole + 1;
    enum RowIndicator { NoIndicator, CurrentIndicator, EditIndicator, InsertIndicator };

    explicit MemTableModel(TDataSource* source, QObject* parent = nullptr);

    TMemTable* table() const { return source_ ? source_->DataSet() : nullptr; }

    // No columns configured shows every visible field in design order.
    void setColumns(std::vector<TColumn> columns);
    const std::vector<TColumn>& columns() const { return columns_; }
    // Field index shown in a column; -1 when the table has no such field.
    int fieldOfColumn(int column) const;

    // Refuses every write (a grid without editing).
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // Writes are ignored while a bound control repositions itself after the table moved.
    void setWritesEnabled(bool enabled) { writesEnabled_ = enabled; }

    // The row the table shows as current: the pending new record while inserting, else the cursor.
    int currentRow() const;
    bool isPendingRow(int row) const { return shown_.pending >= 0 && row == shown_.pending; }
    // Makes the record of a row current the way a grid does on leaving a row: a pending record is
    // posted when something was typed into it and abandoned otherwise.
    void makeCurrent(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // Sent after each change of the table has been mirrored, so views can follow the cursor.
    void tableFollowed();
    void valueRefused(const QString& message);
    void valueStored();

private:
    // What the views were last told: they read rows through this until the next notification.
    struct Shown {
        int records = 0;
        int pending = -1;   // row of the pending new record
        int current = -1;   // cursor position
        int removedAt = -1; // record being removed while the views are being told
        TDataSetState state = TDataSetState::dsInactive;
        int rows() const { return records + (pending >= 0 ? 1 : 0); }
    };
    enum class RowKind { Record, Pending, None };
    struct RowRef {
        RowKind kind;
        int record;
    };

    Shown snapshot() const;
    RowRef rowRef(int row) const;
    void resolveColumns();
    void reset();
    void mirror(TableEvent event);
    void emitAllChanged();
    void emitRowChanged(int row);
    QString cellText(const RowRef& ref, int field) const;

    QPointer<TDataSource> source_;
    std::vector<TColumn> columns_;
    std::vector<TColumn> shownColumns_;
    std::vector<int> columnFields_;
    Shown shown_;
    bool readOnly_ = false;
    bool writesEnabled_ = true;
};
