#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/FileText.h"
#include "fiscal/core/FiscalDetail.h"
#include "fiscal/core/Holder.h"
#include "fiscal/core/MovementSource.h"

class CopyKeeper;
class TMemTable;

// The business steps of the fiscal details, shared by zalvo-libros and zalvo-cli.

// What the user gives for a movement; a part left out keeps what the detail had. An empty text clears
// its part; a rate given without its amount lets the amount follow from the rate.
struct DetailInput {
    std::optional<std::string> taxId;
    std::optional<FileText> name;
    std::optional<FileText> invoice; // "SERIE/NÚMERO" or just the number
    std::optional<std::string> conceptCode;
    std::optional<double> vatRate, vat;
    std::optional<double> compensationRate, compensation;
    std::optional<double> withholdingRate, withholding;
    // Takes a rate away with its amount (the window's emptied cell).
    bool clearCompensation = false, clearVat = false, clearWithholding = false;
};

// Whether movements of this type take fiscal details (sales, other income, expenses; never intakes).
bool takesDetails(const std::string& type);

// Each movement's detail: its own, or a new one with what was given for the last movement (in file order)
// of the same type and description (NIF, name, concept and rates: never the invoice or amounts). Worked
// out once for all rows, so a listing costs one pass over the details and the movements.
class DetailsOfRows {
public:
    DetailsOfRows(const std::vector<FiscalDetail>& details, const std::vector<MovementRow>& rows);
    bool hasOwn(std::size_t index) const;
    FiscalDetail detailFor(std::size_t index) const;

private:
    const std::vector<FiscalDetail>& details_;
    const std::vector<MovementRow>& rows_;
    std::vector<int> detailOfRow_;
    std::vector<int> ordinals_;
    std::map<std::pair<std::string, std::string>, std::size_t> lastOfDescription_;
};

// DetailsOfRows(details, rows).detailFor(index), for one movement.
FiscalDetail detailOffered(const std::vector<FiscalDetail>& details, const std::vector<MovementRow>& rows,
                           std::size_t index);

// `detail` with `input` applied and checked against the movement and the holder's regime. Throws
// ZalvoError with the first part that is wrong.
FiscalDetail appliedInput(FiscalDetail detail, const DetailInput& input, const MovementRow& movement,
                          const std::optional<Holder>& holder);

// Sets the details of movement `number` (1 = the first of the file) of `movements`, the table of the
// movement file of `folder`, and saves Fiscal.DATA. An intake or a number beyond the file is refused;
// nothing is written on any error. The caller holds the folder's lock.
void setMovementDetail(const std::string& folder, const TMemTable& movements, int number,
                       const DetailInput& input, CopyKeeper& keeper);
// Removes the details of movement `number`; same refusals. Returns whether it had any.
bool clearMovementDetail(const std::string& folder, const TMemTable& movements, int number,
                         CopyKeeper& keeper);

// Ties a detail whose movement is gone (as orphanDetails gave it) to movement `number` instead, in place
// of that movement's own details; the same refusals as setMovementDetail.
void retieOrphanDetail(const std::string& folder, const TMemTable& movements, const FiscalDetail& orphan,
                       int number, CopyKeeper& keeper);
// Removes one detail whose movement is gone, as orphanDetails gave it. Returns whether it was there.
bool removeOrphanDetail(const std::string& folder, const FiscalDetail& orphan, CopyKeeper& keeper);

// A movement of a year as the books see it: its detail (given or offered) and its figures.
struct FiscalLine {
    MovementRow row;
    bool hasDetail = false;
    FiscalDetail detail;
    DetailFigures figures;
    bool missingTaxId = false;
};
// Sales, other income and expenses of `year` (of one quarter 1..4 when given), in file order.
std::vector<FiscalLine> fiscalLines(const std::vector<MovementRow>& rows,
                                    const std::vector<FiscalDetail>& details, int year,
                                    std::optional<int> quarter);

// What the listings say of the sales, other income and expenses without a date, which no year or quarter
// lists ("" when there are none): how many, and how to mend them.
std::string undatedLinesNotice(const std::vector<MovementRow>& rows);

// The details whose movement is gone from `rows`, as they were stored.
std::vector<FiscalDetail> orphanDetails(const std::vector<MovementRow>& rows,
                                        const std::vector<FiscalDetail>& details);

// "dd/mm/yyyy T DESCRIPCIÓN importe" of the movement a detail describes, for listings (UTF-8).
std::string describedMovement(const MovementKey& key);
