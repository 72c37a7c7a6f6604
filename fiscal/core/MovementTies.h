#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fiscal/core/FiscalDetail.h"
#include "fiscal/core/MovementSource.h"

class CopyKeeper;
class TMemTable;

// How details find their movements: by the movement's seven stored values and its place among movements
// with the same values (1 = the first such in file order).

// Each row's place among the rows with its key.
std::vector<int> ordinalsOf(const std::vector<MovementRow>& rows);

// For each detail, the index of its movement in `rows`, or -1 when no movement is there (an orphan).
std::vector<int> tieDetails(const std::vector<FiscalDetail>& details, const std::vector<MovementRow>& rows);

// Ties `detail` to rows[index].
void tieTo(FiscalDetail& detail, const std::vector<MovementRow>& rows, std::size_t index);

// The details after the movement file was rewritten: old row i is now new row moved[i] (-1: deleted).
// A detail follows its movement; the detail of a deleted movement goes with it; an orphan stays as it was.
std::vector<FiscalDetail> followMovements(const std::vector<FiscalDetail>& details,
                                          const std::vector<MovementRow>& oldRows,
                                          const std::vector<int>& moved,
                                          const std::vector<MovementRow>& newRows);

// The editing window's save, for the details: made from the table as edited (before it is packed and
// saved) and the movement file as it still is on disk, whose record i the table holds at storage place i.
// save() then rewrites Fiscal.DATA beside the movement file, after the movement file was saved. Nothing
// is read or written when the folder holds no Fiscal.DATA. Errors are the program's (ZalvoError).
class DetailsFollowingEdits {
public:
    DetailsFollowingEdits(const TMemTable& edited, const std::string& movementFile);
    void save(CopyKeeper& keeper) const;

private:
    std::string folder_;
    std::optional<std::vector<FiscalDetail>> followed_;
};
