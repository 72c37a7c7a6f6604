#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/CutFiles.h"
#include "data/KeptCopies.h"
#include "data/SafeFile.h"
#include "data/TMemTable.h"
#include "data/TableTextFile.h"
#include "data/ValueText.h"
#include "fuzz/ScratchFolder.h"
#include "fuzz/TableComparison.h"

namespace {

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Tables the format cannot carry through a save and a load, whatever the code does:
// - a float whose 15-digit form rounds past the largest double (1.79769313486232E308 reads back as
//   an overflow);
// - a one-field table whose last record is NULL: that record's line is empty once its final comma is
//   dropped, and the reader skips empty lines.
bool formatCannotCarry(const TMemTable& table) {
    const int last = table.RecordCount() - 1;
    if (table.FieldCount() == 1 && last >= 0 && table.valueAt(last, 0).isNull)
        return true;
    for (int f = 0; f < table.FieldCount(); ++f) {
        if (table.Fields(f).Kind() != ValueKind::Float)
            continue;
        for (int r = 0; r <= last; ++r) {
            const FieldValue value = table.valueAt(r, f);
            if (!value.isNull && !parseDecimal(formatGeneral15(value.number), '.'))
                return true;
        }
    }
    return false;
}

// Durability is not what is fuzzed; skipping fsync makes each input many times faster.
class NoSyncFileOps : public FileOps {
public:
    int fsync(int) override { return 0; }
};

// A file that loads must save, load again and give the same table; a second round changes nothing.
void saveAndReload(const TMemTable& source, TMemTable& target, const std::string& path) {
    try {
        static NoSyncFileOps ops;
        CopyKeeper keeper;
        SaveTextFile(source, path, keeper, ops);
        LoadTextFile(target, path);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "A loaded table does not survive a save and a load: %s\n", error.what());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = (scratchFolder() / "input.DATA").string();
    const std::string saved = (scratchFolder() / "saved.DATA").string();
    const std::string savedAgain = (scratchFolder() / "saved-again.DATA").string();
    writeFile(input, data, size);

    TMemTable first("Primera");
    try {
        LoadTextFile(first, input);
    } catch (const std::exception&) {
        return 0; // the program's error for a bad file: exactly what should happen
    }
    if (!first.Active())
        return 0; // no definitions and no records: nothing to save
    if (formatCannotCarry(first))
        return 0;

    TMemTable second("Segunda");
    saveAndReload(first, second, saved);
    // Records without fields are empty lines, which the format cannot tell from no lines at all.
    if (first.FieldCount() == 0)
        return 0;
    requireSameTables(first, second, FloatAgreement::SavedRounded);
    // What the writer writes is never taken for a cut file or for one with text a save would drop.
    if (tableTextIsCut(readFile(saved)) || second.looseTextLine() != 0) {
        std::fprintf(stderr, "A saved file reads as cut or as holding text outside quotes\n");
        std::abort();
    }

    TMemTable third("Tercera");
    saveAndReload(second, third, savedAgain);
    requireSameTables(second, third, FloatAgreement::Exact);
    if (readFile(saved) != readFile(savedAgain)) {
        std::fprintf(stderr, "Saving the reloaded table wrote a different file\n");
        std::abort();
    }
    return 0;
}
