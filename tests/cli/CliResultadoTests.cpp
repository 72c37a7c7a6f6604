// zalvo-cli resultado: each year's income, expenses and difference, the charts' yearly totals.
#include <cmath>
#include <map>
#include <sstream>

#include "CliFolderTest.h"

namespace {

// The fixture adds nothing to CliFolderTest and only gives these tests their own suite name. The
// first two tests compare fixed rows and refusals. The third works out the yearly sums itself from
// an export and compares them with the command's rows.
class CliResultado : public CliFolderTest {};

TEST_F(CliResultado, ShowsEachYearInSpanishFormAndAsCsv) {
    // The intake's 5400 must appear in neither column. Income for 2023 is 2400 + 1234.50 =
    // 3634.50, less 35.75 of expenses gives 3598.75. 2024 has no movement and still gets a row of
    // zeros.
    write("Movimientos.DATA", movementFile({
                                  R"("05/03/2023","I","Trigo","1500","500","0","5400")",
                                  R"("10/03/2023","V","Trigo","0","200","12","2400")",
                                  "\"01/04/2023\",\"O\",\"Subvención\",\"0\",\"0\",\"0\",\"1234.5\"",
                                  R"("02/04/2023","G","Gasoil","0","0","0","35.75")",
                                  R"("03/01/2025","G","Seguro","0","0","0","4000")",
                              }));
    const auto text = cli({"resultado", "--desde", "2023", "--hasta", "2025"});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out, " año    ingresos      gastos  diferencia\n"
                        "2023    3.634,50       35,75    3.598,75\n"
                        "2024        0,00        0,00        0,00\n"
                        "2025        0,00    4.000,00   -4.000,00\n");
    // The CSV form keeps the decimal comma but drops the points between thousands.
    const auto csv = cli({"resultado", "--desde", "2023", "--hasta", "2025", "--csv"});
    EXPECT_EQ(csv.out, "año;ingresos;gastos;diferencia\n"
                       "2023;3634,50;35,75;3598,75\n"
                       "2024;0,00;0,00;0,00\n"
                       "2025;0,00;4000,00;-4000,00\n");
}

TEST_F(CliResultado, RefusesMoreThanTenYearsAndABackwardRange) {
    // Both ends of a range count, so 2010 to 2020 is eleven years. Every case has a second word,
    // which the message below relies on when it prints args[1].
    const std::vector<std::vector<std::string>> cases = {
        {"resultado", "--desde", "2010", "--hasta", "2020"},
        {"resultado", "--desde", "2020", "--hasta", "2019"},
        {"resultado", "--desde", "dos mil"},
        {"resultado", "--hasta"},
        {"resultado", "2020"},
    };
    for (const auto& args : cases) {
        const auto result = cli(args);
        EXPECT_EQ(result.status, 2) << args[1];
        EXPECT_TRUE(result.out.empty());
    }
}

// On the sample farm, every year agrees to the cent with sums made here from the exported movements:
// sales and other income against income, expenses against expenses.
TEST_F(CliResultado, AgreesWithTheMovementsOfTheSampleFarm) {
    const std::string command =
        "bash '" ZALVO_MAKE_DEMO "' '" ZALVO_CLI_PATH "' '" + folder.string() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto exported = cli({"exportar", "Movimientos.DATA"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    std::map<int, double> income;
    std::map<int, double> expenses;
    std::istringstream lines(exported.out);
    std::string line;
    std::getline(lines, line); // the header
    while (std::getline(lines, line)) {
        // A line starts like "05/03/2001,I,": the year takes positions 6 to 9 and the type is at
        // 11. The total follows the last comma, and stod stops at the carriage return.
        const int year = std::stoi(line.substr(6, 4));
        const char type = line[11];
        const double amount = std::stod(line.substr(line.rfind(',') + 1));
        if (type == 'V' || type == 'O')
            income[year] += amount;
        else if (type == 'G')
            expenses[year] += amount;
    }
    // This also keeps begin() and rbegin() off an empty map. The range asked for runs between the
    // first and last years with income.
    ASSERT_GE(income.size(), 5u);
    const int first = income.begin()->first;
    const int last = income.rbegin()->first;
    const auto result =
        cli({"resultado", "--desde", std::to_string(first), "--hasta", std::to_string(last), "--csv"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::istringstream rows(result.out);
    std::getline(rows, line);
    int years = 0;
    for (; std::getline(rows, line); ++years) {
        std::istringstream cells(line);
        std::string year, in, out, difference;
        std::getline(cells, year, ';');
        std::getline(cells, in, ';');
        std::getline(cells, out, ';');
        std::getline(cells, difference, ';');
        // "3634,50" becomes 3634.50 and then 363450. Comparing rounded cents hides the tiny errors
        // that summing doubles leaves. The text must contain a comma.
        const auto cents = [](std::string text) {
            text[text.find(',')] = '.';
            return std::llround(std::stod(text) * 100);
        };
        const int y = std::stoi(year);
        // For a year without movements operator[] yields 0, which matches the command's row of
        // zeros.
        EXPECT_EQ(cents(in), std::llround(income[y] * 100)) << y;
        EXPECT_EQ(cents(out), std::llround(expenses[y] * 100)) << y;
        EXPECT_EQ(cents(difference), std::llround((income[y] - expenses[y]) * 100)) << y;
    }
    EXPECT_EQ(years, last - first + 1);
}

} // namespace
