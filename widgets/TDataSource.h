#pragma once

#include <QObject>

#include "data/TMemTable.h"

// Connects one record table to the grids and navigators bound to it: it listens to the table and
// re-emits each change as a Qt signal. The table must outlive the data source, or be unset first.
class TDataSource : public QObject, private TableObserver {
    Q_OBJECT
public:
    explicit TDataSource(QObject* parent = nullptr);
    explicit TDataSource(TMemTable& table, QObject* parent = nullptr);
    ~TDataSource() override;
    TDataSource(const TDataSource&) = delete;
    TDataSource& operator=(const TDataSource&) = delete;

    TMemTable* DataSet() const { return table_; }
    // Rebinds the source; bound controls see it as a layout change.
    void setDataSet(TMemTable* table);
    TDataSetState State() const { return table_ ? table_->State() : TDataSetState::dsInactive; }
    bool Editing() const;

    // Asks the bound controls to write what is typed in their open editors into the table, so that a
    // navigator button or a window's handler that posts or moves does not lose it. False when a field
    // refused a text (the control has shown why).
    bool UpdateData();
    // Called by a bound control whose text was refused during UpdateData().
    void updateDataFailed() { updateFailed_ = true; }

signals:
    void stateChanged();
    void currentChanged();
    void dataChanged();
    void recordChanged();
    void layoutChanged();
    void updateDataRequested();

private:
    void tableChanged(TableEvent event) override;

    TMemTable* table_ = nullptr;
    bool updateFailed_ = false;
};
