#pragma once

#include <string>
#include <string_view>

#include "data/FileText.h"
#include "data/MovementRecord.h"

class CopyKeeper;
class TMemTable;

// A movement being appended: starts the record; if the caller never reaches post(), the half-built
// record is cancelled so a failed entry leaves no trace in the table.
class NewMovement {
public:
    explicit NewMovement(TMemTable& movements);
    ~NewMovement();
    NewMovement(const NewMovement&) = delete;
    NewMovement& operator=(const NewMovement&) = delete;
    // Sets every field of the new record and posts it.
    void post(const MovementRecord& movement);

private:
    TMemTable& movements_;
    bool posted_ = false;
};

// Appends a movement whose numeric fields are all 0 but `amountColumn`, which gets `amount`, and saves
// the whole table to `fileName`. Intakes, other income and expenses are all of this shape. Any failure,
// a failed save included, leaves the table exactly as it was before the step.
void recordMovement(TMemTable& movements, std::string_view dateText, const FileText& typeCode,
                    const FileText& description, MovementColumn amountColumn, double amount,
                    const std::string& fileName, CopyKeeper& keeper);
