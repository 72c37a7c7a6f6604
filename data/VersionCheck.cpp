#include "data/VersionCheck.h"

#include <exception>
#include <vector>

#include "data/CutFiles.h"
#include "data/Errors.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "data/TableMessages.h"
#include "data/TableTextFile.h"

namespace {

const std::vector<FieldDef>& layoutOf(std::string_view dataFileName) {
    return dataFileName == DataFiles::Products ? RecordLayouts::product() : RecordLayouts::movement();
}

bool hasLayout(const TMemTable& table, const std::vector<FieldDef>& layout) {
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
        const FileCut cut = tableFileCut(path);
        check.cut = cut != FileCut::None;
        if (check.cut) {
            check.problem = formatMessage(msgCutVersion, {cutDescription(cut)});
            return check;
        }
        TMemTable table("Version");
        LoadTextFile(table, path);
        if (table.looseTextLine() != 0) {
            check.problem = formatMessage(msgLooseText, {std::to_string(table.looseTextLine())});
            return check;
        }
        if (!hasLayout(table, layoutOf(dataFileName))) {
            check.problem = formatMessage(msgVersionOtherFields, {std::string(dataFileName)});
            return check;
        }
        check.records = table.RecordCount();
    } catch (const std::exception& error) {
        check.problem = formatMessage(msgVersionUnreadable, {error.what()});
    }
    return check;
}
