#pragma once

#include "data/TMemTable.h"

// A step that changes a table and then saves it either keeps its change or none of it: unless commit()
// is reached, the table is rolled back to what it held when the transaction began.
class TableTransaction {
public:
    explicit TableTransaction(TMemTable& table) : table_(table) { table_.BeginTransaction(); }
    ~TableTransaction() {
        if (!committed_)
            table_.RollbackTransaction();
    }
    TableTransaction(const TableTransaction&) = delete;
    TableTransaction& operator=(const TableTransaction&) = delete;

    void commit() {
        table_.CommitTransaction();
        committed_ = true;
    }

private:
    TMemTable& table_;
    bool committed_ = false;
};
