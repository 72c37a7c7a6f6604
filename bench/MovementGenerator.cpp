/*
 * Makes the benchmark data: fills tables with pseudo-random movements or products, and writes
 * movement files for the benchmarks that start from disk. Names come from fixed lists converted
 * once to Windows-1252, and each append call starts its own Random from a constant seed, so the
 * same count gives the same rows. The order of the draws is part of the data: one added, removed
 * or moved changes what the later ones yield. movementFile fills a table through appendMovements,
 * saves it and remembers the path for its count.
 */
#include "bench/MovementGenerator.h"
#include "data/KeptCopies.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <vector>

#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "data/TableTextFile.h"
#include "data/Windows1252.h"

namespace {

// Written in UTF-8 here and stored as Windows-1252, as the program keeps texts.
constexpr std::array productNames = {
    "Trigo",
    "Maíz",
    "Cebada",
    "Avena",
    "Centeno",
    "Patatas \"nuevas\"",
    "Tomates, pera",
    "Piñones",
    "Alfalfa",
    "Garbanzos",
    "Judías verdes",
    "Leche de cabra",
    "Queso curado 50%",
    "Huevos camperos",
    "Miel de azahar",
    "Aceitunas, \"manzanilla\"",
    "Almendras",
    "Lentejas pardinas",
    "Uva tempranillo",
    "Cordero lechal",
    "Pimientos del piquillo",
    "Calabacín",
    "Melón",
    "Sandía",
    "Girasol",
};
// The length of a list is the bound of the draw that picks from it, so adding or removing a name
// changes which descriptions come out for the same seed.
constexpr std::array expenseNames = {
    "Gasóleo agrícola",
    "Piensos, vacas",
    "Reparación del tractor",
    "Semillas \"certificadas\"",
    "Seguro agrario",
    "Abono nitrogenado 27%",
    "Veterinario",
    "Luz de la nave",
};
constexpr std::array incomeNames = {
    "Subvención PAC",
    "Alquiler \"nave\", 50%",
    "Venta de paja",
    "Ayuda al regadío",
};

// Keeps the order of the names, so an index means the same entry in both lists.
template <std::size_t N> std::vector<FileText> toWindows1252(const std::array<const char*, N>& names) {
    std::vector<FileText> out;
    out.reserve(N);
    for (const char* name : names)
        out.push_back(FileText::fromUtf8(name));
    return out;
}

// Our own arithmetic on the engine's output, so the data do not depend on a library's distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}
    // Gives 0 to bound - 1; bound must not be 0.
    std::uint64_t below(std::uint64_t bound) { return engine_() % bound; }
    // A number with up to `decimals` decimals between low and high.
    double amount(double low, double high, int decimals) {
        // Three decimals is the finest step. amount(10, 5000, 1) has scale 10 and 49900 steps, so
        // it draws 0 to 49900 and returns 10 to 5000 in tenths; the + 1 below is what lets high
        // itself come out.
        const double scale = decimals == 0 ? 1 : decimals == 1 ? 10 : decimals == 2 ? 100 : 1000;
        const auto steps = static_cast<std::uint64_t>((high - low) * scale);
        return low + static_cast<double>(below(steps + 1)) / scale;
    }

private:
    std::mt19937_64 engine_;
};

} // namespace

void appendMovements(TMemTable& table, std::size_t count) {
    static const auto products = toWindows1252(productNames);
    static const auto expenses = toWindows1252(expenseNames);
    static const auto incomes = toWindows1252(incomeNames);
    // Local to the call, so a second call repeats the same sequence instead of continuing it.
    Random random(20240515);

    // Ten years of days, in order, as movements are recorded.
    const Day first = *makeDay(2015, 1, 1);
    // 3653 days, three of them leap days, so offsets run from 0 to 3652 and the last possible date
    // is 31 December 2024.
    const auto span = static_cast<std::uint64_t>((*makeDay(2025, 1, 1) - first).count());
    std::vector<int> dayOffsets(count);
    for (int& offset : dayOffsets)
        offset = static_cast<int>(random.below(span));
    // Sorting the offsets gives the date order; several movements may share a day.
    std::sort(dayOffsets.begin(), dayOffsets.end());

    // Looked up once, before the loop; each setter then writes to the record that Append has just
    // started.
    TField& date = table.FieldByName("FECHA");
    TField& type = table.FieldByName("TIPO");
    TField& description = table.FieldByName("DESC");
    TField& quantity = table.FieldByName("PESO");
    TField& sold = table.FieldByName("VENDIDO");
    TField& unitPrice = table.FieldByName("PRECIOUNI");
    TField& total = table.FieldByName("PRECIOTOT");

    for (std::size_t i = 0; i < count; ++i) {
        table.Append();
        date.SetAsDate(first + std::chrono::days{dayOffsets[i]});
        // 0 to 29 is an intake, 30 to 74 a sale, 75 to 84 other income and 85 to 99 an expense:
        // 30, 45, 10 and 15 percent.
        const auto roll = random.below(100);
        if (roll < 30) { // intake, partly sold already
            const double brought = random.amount(10, 5000, static_cast<int>(random.below(4)));
            // The min keeps rounding from making the sold part larger than what was brought in.
            const double soldSoFar = std::min(brought, random.amount(0, brought, 3));
            type.SetAsString(MovementType::Intake);
            description.SetAsString(products[random.below(products.size())]);
            quantity.SetAsFloat(brought);
            sold.SetAsFloat(soldSoFar);
            unitPrice.SetAsFloat(0);
            // An intake keeps a unit price of 0, yet its total uses a drawn one: 40 sold at 2.50
            // gives 100.
            total.SetAsFloat(soldSoFar * random.amount(0.2, 30, 2));
        } else if (roll < 75) { // sale
            const double amountSold = random.amount(1, 800, static_cast<int>(random.below(4)));
            const double price = random.amount(0.1, 45, 2);
            type.SetAsString(MovementType::Sale);
            description.SetAsString(products[random.below(products.size())]);
            quantity.SetAsFloat(0);
            sold.SetAsFloat(amountSold);
            unitPrice.SetAsFloat(price);
            // Not rounded, so a total can have up to five decimals: 1.125 at 0.33 is 0.37125.
            total.SetAsFloat(amountSold * price);
        } else { // other income or expense
            const bool income = roll < 85;
            type.SetAsString(income ? FileText(MovementType::OtherIncome) : FileText(MovementType::Expense));
            description.SetAsString(income ? incomes[random.below(incomes.size())]
                                           : expenses[random.below(expenses.size())]);
            quantity.SetAsFloat(0);
            sold.SetAsFloat(0);
            unitPrice.SetAsFloat(0);
            total.SetAsFloat(random.amount(5, 25000, 2));
        }
        table.Post();
    }
}

void appendProducts(TMemTable& table, std::size_t count) {
    static const auto products = toWindows1252(productNames);
    Random random(19990301);
    TField& name = table.FieldByName("NOMBRE");
    TField& unit = table.FieldByName("TIPO");
    for (std::size_t i = 0; i < count; ++i) {
        // The case change below touches only a to z, so accented letters, single bytes outside
        // that range in Windows-1252, stay as they are.
        std::string text(products[random.below(products.size())].bytes());
        // Random case so that a case-insensitive sort has real work to do.
        for (char& c : text)
            if (c >= 'a' && c <= 'z' && random.below(4) == 0)
                c = static_cast<char>(c - 'a' + 'A');
        // The number makes most names differ, but nothing rules out a repeat.
        text += ' ';
        text += std::to_string(random.below(1000000));
        table.Append();
        name.SetAsString(FileText::fromBytes(text));
        unit.SetAsString(random.below(2) ? FileText(ProductUnit::Units) : FileText(ProductUnit::Kilograms));
        table.Post();
    }
}

std::string movementFile(std::size_t count) {
    // Starts empty in each run, so a file left by an earlier run is written again and not trusted
    // to match. Later calls return the path without looking at the disk, so the file must stay in
    // place until the run ends.
    static std::map<std::size_t, std::string> written;
    if (auto found = written.find(count); found != written.end())
        return found->second;
    const auto folder = std::filesystem::temp_directory_path() / "zalvo-bench";
    std::filesystem::create_directories(folder);
    std::string path = (folder / ("movimientos-" + std::to_string(count) + ".DATA")).string();
    {
        TMemTable table("TablaMovimientos");
        // The fields have to be there before Open, and the table open before records are appended.
        table.addFields(RecordLayouts::movement());
        table.Open();
        appendMovements(table, count);
        CopyKeeper keeper;
        SaveTextFile(table, path, keeper);
    }
    // Recorded only after the save, so a save that throws leaves no path behind and the next call
    // tries again.
    written[count] = path;
    return path;
}
