/*
 * Loads and saves the tax books' side files, with the layout checked in both directions.
 */
#include "fiscal/core/SideFile.h"

#include <exception>

#include "data/DataFileGuard.h"
#include "data/Errors.h"
#include "data/FileKinds.h"
#include "data/TMemTable.h"
#include "data/TableTextFile.h"

void loadSideFile(TMemTable& table, const std::string& path, const std::vector<FieldDef>& layout) {
    table.Close();
    if (dataFileExists(path)) {
        try {
            LoadTextFile(table, path);
        } catch (const std::exception& error) {
            // Puts the path before the reader's message; requireLayout stays outside the try
            // because it is given the path itself.
            throw ZalvoError(path + ": " + error.what());
        }
        requireLayout(table, layout, path);
        return;
    }
    table.DropFields();
    table.addFields(layout);
    table.Open();
}

void saveSideFile(const TMemTable& table, const std::string& path, const std::vector<FieldDef>& layout,
                  CopyKeeper& keeper) {
    // The checks come before the write, so a refused save leaves the file as it was.
    requireLayout(table, layout, path);
    requireReplaceableFile(path);
    requireUncutFile(path);
    SaveTextFile(table, path, keeper);
}
