/*
 * Passes a table's observer events on as Qt signals, and carries requests the other way, from
 * UpdateData() to the bound controls. Observer registration follows table_, so one table at a time
 * is observed.
 */
#include "widgets/TDataSource.h"

TDataSource::TDataSource(QObject* parent) : QObject(parent) {}

TDataSource::TDataSource(TMemTable& table, QObject* parent) : QObject(parent) {
    setDataSet(&table);
}

TDataSource::~TDataSource() {
    // The table keeps notifying after we are gone unless told.
    if (table_)
        table_->removeObserver(this);
}

void TDataSource::setDataSet(TMemTable* table) {
    if (table == table_)
        return;
    if (table_)
        table_->removeObserver(this);
    table_ = table;
    if (table_)
        table_->addObserver(this);
    // Emitted after table_ is replaced, so a slot that calls DataSet() already gets the new table.
    emit layoutChanged();
}

bool TDataSource::Editing() const {
    const TDataSetState state = State();
    return state == TDataSetState::dsEdit || state == TDataSetState::dsInsert;
}

bool TDataSource::UpdateData() {
    // Reset before the signal, because controls call updateDataFailed() while it is being
    // delivered; with no control connected the result is true.
    updateFailed_ = false;
    emit updateDataRequested();
    return !updateFailed_;
}

void TDataSource::tableChanged(TableEvent event) {
    switch (event) {
    case TableEvent::Layout:
        emit layoutChanged();
        break;
    case TableEvent::State:
        emit stateChanged();
        break;
    case TableEvent::Current:
        emit currentChanged();
        break;
    case TableEvent::Data:
        emit dataChanged();
        break;
    case TableEvent::Record:
        emit recordChanged();
        break;
    }
}
