/*
 * Carries out what the user can do with fiscal details: give, clear, re-tie or remove them, and
 * list them by year and quarter. Each step reads the stored details afresh and matches them to the
 * movement rows with tieDetails, which gives a row index per detail, negative when its movement is
 * gone. New values go through appliedInput, where the checks are. The steps that change something
 * save the whole list last, so a failed check leaves the file as it was.
 */
#include "fiscal/core/FiscalSteps.h"

#include <algorithm>

#include <cmath>
#include <map>
#include <utility>

#include "data/Errors.h"
#include "data/RecordLayouts.h"
#include "data/ValueText.h"
#include "data/Windows1252.h"
#include "fiscal/core/AmountText.h"
#include "fiscal/core/FiscalCodes.h"
#include "fiscal/core/FiscalFile.h"
#include "fiscal/core/MovementTies.h"
#include "fiscal/core/TaxId.h"

namespace {

bool isIncome(const std::string& type) {
    return type == MovementType::Sale || type == MovementType::OtherIncome;
}

// No rate passes. The finite test is needed because NaN is neither below 0 nor at least 100, and
// so would slip through the two comparisons.
void requireRate(std::optional<double> rate, const char* what) {
    if (rate && (!std::isfinite(*rate) || *rate < 0 || *rate >= 100))
        throw ZalvoError(std::string("El tipo de ") + what + " debe estar entre 0 y 99,99.");
}

// An amount is accepted only beside its rate, even when the rate was stored earlier and only the
// amount is new. The amount's sign and size are not checked against the rate.
void requireAmount(std::optional<double> amount, std::optional<double> rate, const char* what) {
    if (!amount)
        return;
    if (!std::isfinite(*amount))
        throw ZalvoError(std::string("El importe de ") + what + " no es un número.");
    if (!rate)
        throw ZalvoError(std::string("Falta el tipo de ") + what + " del importe dado.");
}

// The IVA rates the books accept in some period (validation 39 of the income sheet, 38 of the expenses
// sheet); which ones a given date allows is checked when the books are written.
bool knownVatRate(double rate) {
    // Exact comparison works here because whole numbers and 7.5 have exact binary values; a rate
    // that came out of a calculation a hair off would be refused.
    for (const double known : {0.0, 2.0, 4.0, 5.0, 7.0, 7.5, 8.0, 10.0, 16.0, 18.0, 21.0})
        if (rate == known)
            return true;
    return false;
}

// Turns the user's position, counted from 1, into an index from 0: with 5 movements, 1 to 5 give 0
// to 4, and 0 or 6 throw. The type is checked too, so callers get an index whose row can take
// details.
std::size_t checkedIndex(const std::vector<MovementRow>& rows, int number) {
    if (number < 1 || static_cast<std::size_t>(number) > rows.size())
        throw ZalvoError("No hay movimiento en la posición " + std::to_string(number) + ": " +
                         DataFiles::Movements + " tiene " + std::to_string(rows.size()) + ".");
    const MovementRow& row = rows[static_cast<std::size_t>(number - 1)];
    if (!takesDetails(row.type))
        throw ZalvoError("El movimiento " + std::to_string(number) +
                         " es un ingreso de producto: solo las ventas, otros ingresos y gastos llevan datos "
                         "fiscales.");
    return static_cast<std::size_t>(number - 1);
}

void splitInvoice(const FileText& invoice, FiscalDetail& detail) {
    const std::string_view text = invoice.bytes();
    // The cut is at the last slash, so a series may hold slashes itself: "A/2023/15" gives series
    // "A/2023" and number "15". Without a slash the whole text is the number and the series is
    // emptied; an empty text clears both.
    const std::size_t slash = text.rfind('/');
    const std::string_view series =
        slash == std::string_view::npos ? std::string_view() : text.substr(0, slash);
    const std::string_view number = slash == std::string_view::npos ? text : text.substr(slash + 1);
    if (series.size() > 20 || number.size() > 20)
        throw ZalvoError("La serie y el número de la factura tienen como mucho 20 caracteres cada uno.");
    detail.series = FileText::fromBytes(std::string(series));
    detail.number = FileText::fromBytes(std::string(number));
}

} // namespace

bool takesDetails(const std::string& type) {
    return type == MovementType::Sale || type == MovementType::OtherIncome || type == MovementType::Expense;
}

// Keeps references to both lists, so they must outlive this object and stay unchanged while it is
// used. In detailOfRow_, -1 marks a row without details of its own.
DetailsOfRows::DetailsOfRows(const std::vector<FiscalDetail>& details, const std::vector<MovementRow>& rows)
    : details_(details), rows_(rows), detailOfRow_(rows.size(), -1), ordinals_(ordinalsOf(rows)) {
    const std::vector<int> ties = tieDetails(details, rows);
    // Turns the ties around: ties go from detail to row, while the lookups here go from row to
    // detail. Details whose movement is gone have no row and are passed over.
    for (std::size_t i = 0; i < ties.size(); ++i)
        if (ties[i] >= 0)
            detailOfRow_[static_cast<std::size_t>(ties[i])] = static_cast<int>(i);
    // Later rows overwrite earlier ones, so the map ends with the last row in file order that has
    // its own details for each type and description. Rows without details do not count, or there
    // would be nothing to offer.
    for (std::size_t row = 0; row < rows.size(); ++row)
        if (detailOfRow_[row] >= 0)
            lastOfDescription_[{rows[row].type, std::string(rows[row].description.bytes())}] = row;
}

bool DetailsOfRows::hasOwn(std::size_t index) const {
    return detailOfRow_[index] >= 0;
}

// The index must be within the rows. The values offered may come from a row further down the file
// than this one, since the map is complete before the first lookup.
FiscalDetail DetailsOfRows::detailFor(std::size_t index) const {
    if (hasOwn(index))
        return details_[static_cast<std::size_t>(detailOfRow_[index])];
    FiscalDetail detail;
    const auto last =
        lastOfDescription_.find({rows_[index].type, std::string(rows_[index].description.bytes())});
    // The invoice and the amounts are left empty because they belong to one operation; the rates
    // are enough for figuresOf to work out this row's own amounts.
    if (last != lastOfDescription_.end()) {
        const FiscalDetail& offered = details_[static_cast<std::size_t>(detailOfRow_[last->second])];
        detail.taxId = offered.taxId;
        detail.name = offered.name;
        detail.conceptCode = offered.conceptCode;
        detail.compensationRate = offered.compensationRate;
        detail.vatRate = offered.vatRate;
        detail.withholdingRate = offered.withholdingRate;
    }
    // The key and ordinal are this row's, not those of the row the values came from; otherwise the
    // detail, once saved, would tie to that other movement.
    detail.movement = rows_[index].key;
    detail.ordinal = ordinals_[index];
    return detail;
}

FiscalDetail detailOffered(const std::vector<FiscalDetail>& details, const std::vector<MovementRow>& rows,
                           std::size_t index) {
    return DetailsOfRows(details, rows).detailFor(index);
}

// Works on its own copy, so a throw leaves the caller's detail untouched. The input is merged
// first, and the rates and amounts are then checked on the result: a stored rate that does not
// suit this movement or holder is refused even if the input never mentions it.
FiscalDetail appliedInput(FiscalDetail detail, const DetailInput& input, const MovementRow& movement,
                          const std::optional<Holder>& holder) {
    // An empty text clears the NIF and must not reach the check of a NIF's form.
    if (input.taxId)
        detail.taxId = input.taxId->empty() ? std::string() : checkedTaxId(*input.taxId);
    if (input.name) {
        if (input.name->bytes().size() > 40)
            throw ZalvoError("El nombre tiene más de 40 caracteres.");
        detail.name = *input.name;
    }
    if (input.invoice) {
        splitInvoice(*input.invoice, detail);
        // The expenses book keeps the invoice in one column of 40 characters ("Serie-Número", validation
        // 4 of the expenses sheet).
        if (movement.type == MovementType::Expense && input.invoice->bytes().size() > 40)
            throw ZalvoError("La factura de un gasto tiene como mucho 40 caracteres en total.");
    }
    // Income and expenses have separate lists of concepts, so G03 is refused on a sale. An empty
    // code is allowed and brings back the type's default concept.
    if (input.conceptCode) {
        const std::string& code = *input.conceptCode;
        const bool known = isIncome(movement.type) ? FiscalCodes::findIncomeConcept(code) != nullptr
                                                   : FiscalCodes::findExpenseConcept(code) != nullptr;
        if (!code.empty() && !known)
            throw ZalvoError(
                "El concepto \"" + code + "\" no es " +
                (isIncome(movement.type) ? "de ingreso (I01 a I09)." : "de gasto (G01 a G46, GY4, GY8)."));
        detail.conceptCode = code;
    }
    // With 21 % and 21,00 stored, a new rate of 10 alone gives 10 % and no amount, as the old
    // 21,00 would contradict it; a new amount of 20,90 alone keeps the 21 %.
    const auto setPair = [](std::optional<double>& rate, std::optional<double>& amount,
                            std::optional<double> newRate, std::optional<double> newAmount) {
        if (newRate) {
            rate = newRate;
            amount = newAmount; // a new rate without an amount lets the amount follow from it
        } else if (newAmount) {
            amount = newAmount;
        }
    };
    // Clearing comes before setting, so an input that clears a pair and also gives a new rate ends
    // with the new rate.
    if (input.clearVat)
        detail.vatRate = detail.vat = std::nullopt;
    if (input.clearCompensation)
        detail.compensationRate = detail.compensation = std::nullopt;
    if (input.clearWithholding)
        detail.withholdingRate = detail.withholding = std::nullopt;
    setPair(detail.vatRate, detail.vat, input.vatRate, input.vat);
    setPair(detail.compensationRate, detail.compensation, input.compensationRate, input.compensation);
    setPair(detail.withholdingRate, detail.withholding, input.withholdingRate, input.withholding);
    // The compensation has no range check here because the exact test for 12 and 10,5 below
    // already rejects every other value.
    requireRate(detail.vatRate, "IVA");
    requireRate(detail.withholdingRate, "retención");
    requireAmount(detail.vat, detail.vatRate, "IVA");
    requireAmount(detail.compensation, detail.compensationRate, "la compensación");
    requireAmount(detail.withholding, detail.withholdingRate, "la retención");
    if (detail.vatRate && !knownVatRate(*detail.vatRate))
        throw ZalvoError(
            "El tipo de IVA " + rateText(*detail.vatRate) +
            " % no es de los que admiten los libros (0, 2, 4, 5, 7,5, 10, 21 y los anteriores a 2013).");
    if (detail.compensationRate) {
        // Key 19 of the REAGP admits only the rates 12 and 10,5 (validation 39 of the income sheet).
        if (*detail.compensationRate != 12.0 && *detail.compensationRate != 10.5)
            throw ZalvoError("La compensación del REAGP es del 12 % o del 10,5 %.");
        if (movement.type != MovementType::Sale)
            throw ZalvoError("Solo una venta lleva compensación del REAGP.");
        // With no holder stored the regime is unknown and this test is skipped, as is the one on
        // IVA below.
        if (holder && holder->vat == VatRegime::General)
            throw ZalvoError(
                "El titular está en el régimen general de IVA: sus ventas llevan IVA, no compensación.");
    }
    // Limited to income: an expense may carry IVA under either regime, since it is the IVA the
    // farm paid.
    if (detail.vatRate && isIncome(movement.type) && holder && holder->vat == VatRegime::Reagp)
        throw ZalvoError("El titular está en el REAGP: sus ventas llevan compensación, no IVA repercutido.");
    // Needed when there is no holder: a known regime has already ruled out one of the two above.
    if (detail.compensationRate && detail.vatRate)
        throw ZalvoError("Una venta lleva compensación o IVA, no los dos.");
    return detail;
}

// Starts from the movement's own detail or, if it has none, from the one offered, so the values
// offered are stored as its own even where the input leaves them out. Every check runs before the
// save.
void setMovementDetail(const std::string& folder, const TMemTable& movements, int number,
                       const DetailInput& input, CopyKeeper& keeper) {
    const std::vector<MovementRow> rows = movementRows(movements);
    const std::size_t index = checkedIndex(rows, number);
    std::vector<FiscalDetail> details = loadDetails(folder);
    const std::optional<Holder> holder = loadHolder(folder);
    const FiscalDetail detail = appliedInput(detailOffered(details, rows, index), input, rows[index], holder);
    // The ties run parallel to the details, so they are worked out before the list changes. A
    // replaced detail keeps its place in the file; a new one goes to the end.
    const std::vector<int> ties = tieDetails(details, rows);
    bool replaced = false;
    for (std::size_t i = 0; i < details.size(); ++i)
        if (ties[i] == static_cast<int>(index)) {
            details[i] = detail;
            replaced = true;
        }
    if (!replaced)
        details.push_back(detail);
    saveDetails(folder, details, keeper);
}

bool clearMovementDetail(const std::string& folder, const TMemTable& movements, int number,
                         CopyKeeper& keeper) {
    const std::vector<MovementRow> rows = movementRows(movements);
    const std::size_t index = checkedIndex(rows, number);
    std::vector<FiscalDetail> details = loadDetails(folder);
    const std::vector<int> ties = tieDetails(details, rows);
    std::vector<FiscalDetail> kept;
    for (std::size_t i = 0; i < details.size(); ++i)
        if (ties[i] != static_cast<int>(index))
            kept.push_back(details[i]);
    // Nothing was tied to the movement, so the file is not rewritten.
    if (kept.size() == details.size())
        return false;
    saveDetails(folder, kept, keeper);
    return true;
}

// Builds the new list in one pass: the target movement's own details are dropped, the orphan is
// changed where it stands and the rest is copied. The list is saved only if the orphan was found,
// so a failure does not lose the details that were to give way.
void retieOrphanDetail(const std::string& folder, const TMemTable& movements, const FiscalDetail& orphan,
                       int number, CopyKeeper& keeper) {
    const std::vector<MovementRow> rows = movementRows(movements);
    const std::size_t index = checkedIndex(rows, number);
    std::vector<FiscalDetail> details = loadDetails(folder);
    const std::vector<int> ties = tieDetails(details, rows);
    std::vector<FiscalDetail> kept;
    std::optional<std::size_t> moved;
    for (std::size_t i = 0; i < details.size(); ++i) {
        if (ties[i] == static_cast<int>(index))
            continue; // the movement's own details give way
        // The orphan is recognised by comparing all its values, as the file is read again and
        // positions may have changed. Of several equal orphans only the first is moved; the others
        // stay.
        if (!moved && ties[i] < 0 && details[i] == orphan) {
            FiscalDetail detail = details[i];
            tieTo(detail, rows, index);
            // An amount given for the old movement does not fit the new one: it follows from its rate.
            detail.vat = detail.compensation = detail.withholding = std::nullopt;
            // Checked as if typed again for this movement (its type may take other concepts and rates).
            DetailInput again;
            // appliedInput checks a concept only when the input gives it, so it is passed again:
            // an orphan with G03 cannot be tied to a sale. The rates need no such help, being
            // checked on the merged detail.
            again.conceptCode = detail.conceptCode;
            kept.push_back(appliedInput(detail, again, rows[index], loadHolder(folder)));
            moved = kept.size() - 1;
            continue;
        }
        kept.push_back(details[i]);
    }
    if (!moved)
        throw ZalvoError("Esos datos fiscales ya no están en " + std::string(DataFiles::FiscalDetails) + ".");
    saveDetails(folder, kept, keeper);
}

// Looks for a detail equal in every value and removes the first one only. It returns at once, for
// the iterator is no longer valid after the erase.
bool removeOrphanDetail(const std::string& folder, const FiscalDetail& orphan, CopyKeeper& keeper) {
    std::vector<FiscalDetail> details = loadDetails(folder);
    for (auto it = details.begin(); it != details.end(); ++it)
        if (*it == orphan) {
            details.erase(it);
            saveDetails(folder, details, keeper);
            return true;
        }
    return false;
}

std::vector<FiscalLine> fiscalLines(const std::vector<MovementRow>& rows,
                                    const std::vector<FiscalDetail>& details, int year,
                                    std::optional<int> quarter) {
    const DetailsOfRows tied(details, rows);
    std::vector<FiscalLine> lines;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const MovementRow& row = rows[i];
        // The date is read only after the row is known to have one.
        if (!takesDetails(row.type) || !row.dated || yearOf(row.date) != year)
            continue;
        if (quarter) {
            const auto month = static_cast<unsigned>(std::chrono::year_month_day(row.date).month());
            // Whole-number division groups the months by three: March gives 2 / 3 + 1 = 1, April 3
            // / 3 + 1 = 2 and December 11 / 3 + 1 = 4.
            if (static_cast<int>((month - 1) / 3 + 1) != *quarter)
                continue;
        }
        FiscalLine line;
        line.row = row;
        // Tells a stored detail from one merely offered; the figures and the missing NIF below are
        // worked out alike for both.
        line.hasDetail = tied.hasOwn(i);
        line.detail = tied.detailFor(i);
        line.figures = figuresOf(line.detail, row);
        line.missingTaxId = line.detail.taxId.empty();
        lines.push_back(std::move(line));
    }
    return lines;
}

// Counts over all the rows, whatever the year being listed, since a row without a date belongs to
// none. One and several have their own sentences because the Spanish verbs change with the number.
std::string undatedLinesNotice(const std::vector<MovementRow>& rows) {
    const auto undated = std::count_if(rows.begin(), rows.end(), [](const MovementRow& row) {
        return takesDetails(row.type) && !row.dated;
    });
    if (undated == 0)
        return {};
    return undated == 1
               ? "1 venta, ingreso o gasto no tiene fecha y no sale en ningún trimestre: póngasela en "
                 "Modificar Apuntes."
               : std::to_string(undated) +
                     " ventas, ingresos o gastos no tienen fecha y no salen en ningún trimestre: "
                     "póngasela en Modificar Apuntes.";
}

// Returns unaltered copies in stored order. Removing or re-tying one later finds it by equality,
// so a caller must hand it back unchanged.
std::vector<FiscalDetail> orphanDetails(const std::vector<MovementRow>& rows,
                                        const std::vector<FiscalDetail>& details) {
    const std::vector<int> ties = tieDetails(details, rows);
    std::vector<FiscalDetail> orphans;
    for (std::size_t i = 0; i < details.size(); ++i)
        if (ties[i] < 0)
            orphans.push_back(details[i]);
    return orphans;
}

// The key holds its amount with a decimal point, shown here as a comma: "1234.50" becomes
// "1234,50". Only the description is converted to UTF-8.
std::string describedMovement(const MovementKey& key) {
    std::string amount = key[6];
    for (char& c : amount)
        if (c == '.')
            c = ',';
    return key[0] + " " + key[1] + " " + windows1252ToUtf8(key[2]) + " " + amount;
}
