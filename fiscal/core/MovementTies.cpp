/*
 * Ties tax details to movements by value instead of by position, and carries the ties over when
 * the movement file is edited. A tie is the movement's key plus an ordinal that tells equal
 * movements apart, so deleting one of two equal rows changes the other's tie.
 * DetailsFollowingEdits compares the file on disk with the edited table in its constructor, and
 * save() later writes the result.
 */
#include "fiscal/core/MovementTies.h"

#include <filesystem>
#include <map>

#include "data/FileKinds.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "data/TableTextFile.h"
#include "fiscal/core/FiscalFile.h"
#include "fiscal/core/FolderFiles.h"

// Keys A, B, A give 1, 1, 2: the count for a key starts at 0 and is raised before it is stored.
std::vector<int> ordinalsOf(const std::vector<MovementRow>& rows) {
    std::map<MovementKey, int> seen;
    std::vector<int> ordinals;
    ordinals.reserve(rows.size());
    for (const MovementRow& row : rows)
        ordinals.push_back(++seen[row.key]);
    return ordinals;
}

std::vector<int> tieDetails(const std::vector<FiscalDetail>& details, const std::vector<MovementRow>& rows) {
    const std::vector<int> ordinals = ordinalsOf(rows);
    std::map<std::pair<MovementKey, int>, int> index;
    for (std::size_t i = 0; i < rows.size(); ++i)
        index.emplace(std::make_pair(rows[i].key, ordinals[i]), static_cast<int>(i));
    std::vector<int> ties;
    ties.reserve(details.size());
    for (const FiscalDetail& detail : details) {
        const auto found = index.find({detail.movement, detail.ordinal});
        ties.push_back(found == index.end() ? -1 : found->second);
    }
    return ties;
}

// Counts the equal keys up to and including `index`, which gives the same ordinal as ordinalsOf.
// `index` must be inside `rows`.
void tieTo(FiscalDetail& detail, const std::vector<MovementRow>& rows, std::size_t index) {
    detail.movement = rows[index].key;
    detail.ordinal = 0;
    for (std::size_t i = 0; i <= index; ++i)
        if (rows[i].key == rows[index].key)
            ++detail.ordinal;
}

std::vector<FiscalDetail> followMovements(const std::vector<FiscalDetail>& details,
                                          const std::vector<MovementRow>& oldRows,
                                          const std::vector<int>& moved,
                                          const std::vector<MovementRow>& newRows) {
    const std::vector<int> ties = tieDetails(details, oldRows);
    const std::vector<int> newOrdinals = ordinalsOf(newRows);
    std::vector<FiscalDetail> followed;
    for (std::size_t i = 0; i < details.size(); ++i) {
        FiscalDetail detail = details[i];
        if (ties[i] >= 0) {
            // `moved` needs one entry for each old row. With two equal old rows and the first
            // deleted, moved is {-1, 0}: the second row's detail goes from ordinal 2 to 1.
            const int now = moved[static_cast<std::size_t>(ties[i])];
            if (now < 0)
                continue;
            detail.movement = newRows[static_cast<std::size_t>(now)].key;
            detail.ordinal = newOrdinals[static_cast<std::size_t>(now)];
        }
        followed.push_back(std::move(detail));
    }
    return followed;
}

DetailsFollowingEdits::DetailsFollowingEdits(const TMemTable& edited, const std::string& movementFile)
    : folder_(std::filesystem::path(movementFile).parent_path().string()) {
    if (nothingAt(folderFile(folder_, DataFiles::FiscalDetails)))
        return;
    const std::vector<FiscalDetail> details = loadDetails(folder_);
    TMemTable onDisk("TablaMovimientos");
    if (dataFileExists(movementFile))
        LoadTextFile(onDisk, movementFile);
    // Without a movement file there are no old rows, so the details all count as orphans and stay
    // unchanged.
    const std::vector<MovementRow> oldRows =
        onDisk.Active() ? movementRows(onDisk) : std::vector<MovementRow>{};
    const std::vector<MovementRow> newRows = movementRows(edited);
    // The file's record i sits at storage place i; a place no longer used was deleted.
    std::map<std::uint32_t, int> newIndexOfPlace;
    // Counts the used places in the same order as movementRows, so `next` is also the index in
    // newRows. With place 1 of 0, 1, 2 deleted, moved becomes {0, -1, 1}.
    int next = 0;
    for (const std::uint32_t place : edited.storagePlaces())
        if (edited.indexOfPlace(place) >= 0)
            newIndexOfPlace[place] = next++;
    std::vector<int> moved(oldRows.size(), -1);
    for (std::size_t i = 0; i < oldRows.size(); ++i) {
        const auto found = newIndexOfPlace.find(static_cast<std::uint32_t>(i));
        if (found != newIndexOfPlace.end())
            moved[i] = found->second;
    }
    std::vector<FiscalDetail> followed = followMovements(details, oldRows, moved, newRows);
    // Left unset when nothing changed, and then save() does not rewrite the file.
    if (followed != details)
        followed_ = std::move(followed);
}

void DetailsFollowingEdits::save(CopyKeeper& keeper) const {
    if (followed_)
        saveDetails(folder_, *followed_, keeper);
}
