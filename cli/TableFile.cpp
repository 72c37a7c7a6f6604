#include "cli/TableFile.h"

#include "data/TMemTable.h"
#include "data/TableTextFile.h"

std::unique_ptr<TMemTable> loadTableFile(const std::string& fileName) {
    // Named after the file, so an error tied to the table says which file it was.
    auto table = std::make_unique<TMemTable>(fileName, RegionalSettings::fileConventions());
    LoadTextFile(*table, fileName);
    return table;
}
