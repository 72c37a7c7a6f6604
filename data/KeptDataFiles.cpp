/*
 * Holds the one table that pairs a data file's name with the function giving its layout, and looks
 * entries up in it. The table is static, so the spans and pointers handed out stay valid for the
 * rest of the run.
 */
#include "data/KeptDataFiles.h"

#include <algorithm>
#include <array>

#include "data/RecordLayouts.h"

std::span<const KeptDataFile> keptDataFiles() {
    static const std::array files = {
        KeptDataFile{DataFiles::Movements, &RecordLayouts::movement},
        KeptDataFile{DataFiles::Products, &RecordLayouts::product},
        KeptDataFile{DataFiles::Holder, &RecordLayouts::holder},
        KeptDataFile{DataFiles::FiscalDetails, &RecordLayouts::fiscalDetail},
    };
    return files;
}

const KeptDataFile* keptDataFile(std::string_view name) {
    for (const KeptDataFile& file : keptDataFiles())
        if (name == file.name)
            return &file;
    return nullptr;
}

bool sameFields(const std::vector<FieldDef>& fields, const std::vector<FieldDef>& layout) {
    // Given both ends of both ranges, std::equal also compares lengths, so a missing or extra
    // field gives false.
    return std::equal(fields.begin(), fields.end(), layout.begin(), layout.end(),
                      [](const FieldDef& a, const FieldDef& b) {
                          return a.name == b.name && a.type == b.type && a.size == b.size;
                      });
}
