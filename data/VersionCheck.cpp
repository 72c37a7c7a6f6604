#include "data/VersionCheck.h"

#include <exception>

#include "data/CutFiles.h"
#include "data/KeptDataFiles.h"
#include "data/TMemTable.h"
#include "data/TableTextFile.h"

bool tableHasLayout(const TMemTable& table, const std::vector<FieldDef>& layout) {
    return table.FieldCount() == static_cast<int>(layout.size()) && sameFields(table.FieldDefs(), layout);
}

VersionCheck checkVersion(const std::string& path, const std::vector<FieldDef>& layout,
                          std::string_view dataFileName) {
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
        if (!tableHasLayout(table, layout)) {
            check.problem = "sus campos no son los de " + std::string(dataFileName);
            return check;
        }
        check.records = table.RecordCount();
    } catch (const std::exception& error) {
        check.problem = std::string("no se puede leer entera: ") + error.what();
    }
    return check;
}

VersionCheck checkVersion(const std::string& path, std::string_view dataFileName) {
    static const std::vector<FieldDef> none;
    const KeptDataFile* file = keptDataFile(dataFileName);
    return checkVersion(path, file ? file->layout() : none, dataFileName);
}
