#include "data/VersionCheck.h"

#include <exception>

#include "data/CutFiles.h"
#include "data/Errors.h"
#include "data/KeptDataFiles.h"
#include "data/TMemTable.h"
#include "data/TableMessages.h"
#include "data/TableTextFile.h"

bool tableHasLayout(const TMemTable& table, const std::vector<FieldDef>& layout) {
    return table.FieldCount() == static_cast<int>(layout.size()) && sameFields(table.FieldDefs(), layout);
}

VersionCheck checkVersion(const std::string& path, const std::vector<FieldDef>& layout,
                          std::string_view dataFileName) {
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
        if (!tableHasLayout(table, layout)) {
            check.problem = formatMessage(msgVersionOtherFields, {std::string(dataFileName)});
            return check;
        }
        check.records = table.RecordCount();
    } catch (const std::exception& error) {
        check.problem = formatMessage(msgVersionUnreadable, {error.what()});
    }
    return check;
}

VersionCheck checkVersion(const std::string& path, std::string_view dataFileName) {
    static const std::vector<FieldDef> none;
    const KeptDataFile* file = keptDataFile(dataFileName);
    return checkVersion(path, file ? file->layout() : none, dataFileName);
}
