/*
 * Decides whether a data file can be relied on by testing in turn for a cut end, a full load into
 * a scratch table and the expected fields. The first test that fails puts its reason in problem
 * and ends the check. The record count is filled in only after all of them pass and stays 0
 * otherwise.
 */
#include "data/VersionCheck.h"

#include <exception>
#include <vector>

#include "data/CutFiles.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "data/TableTextFile.h"

namespace {

const std::vector<FieldDef>& layoutOf(std::string_view dataFileName) {
    // A name for which no layout is found is compared against the movement layout.
    const std::vector<FieldDef>* layout = RecordLayouts::ofDataFile(dataFileName);
    return layout ? *layout : RecordLayouts::movement();
}

bool hasLayout(const TMemTable& table, const std::vector<FieldDef>& layout) {
    // Equal counts let the loop below index both lists with the same i.
    if (table.FieldCount() != static_cast<int>(layout.size()))
        return false;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const FieldDef& field = table.FieldDefs()[i];
        if (field.name != layout[i].name || field.type != layout[i].type || field.size != layout[i].size)
            return false;
    }
    return true;
}

} // namespace

VersionCheck checkVersion(const std::string& path, std::string_view dataFileName) {
    VersionCheck check;
    try {
        // First, since a cut version often fails to load too, and "cut" says better what happened.
        check.cut = tableFileIsCut(path);
        if (check.cut) {
            check.problem = "está cortada: su última línea termina a medias, sin fin de línea";
            return check;
        }
        TMemTable table("Version");
        LoadTextFile(table, path);
        if (!hasLayout(table, layoutOf(dataFileName))) {
            check.problem = "sus campos no son los de " + std::string(dataFileName);
            return check;
        }
        check.records = table.RecordCount();
    } catch (const std::exception& error) {
        // A std::exception from any step above ends here, tableFileIsCut included, in which case
        // cut keeps its initial false.
        check.problem = std::string("no se puede leer entera: ") + error.what();
    }
    return check;
}
