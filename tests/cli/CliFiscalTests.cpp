/*
 * Drives the tax commands end to end and judges them by exit status, printed text and the exact
 * bytes left in the test's folder. Many tests first replay the shared farm year through
 * enterFarmYear, so the movement numbers they use afterwards depend on the order of those steps.
 * Two files have to stay in step throughout: Movimientos.DATA with the movements and Fiscal.DATA
 * with the tax details tied to them. The later tests change one of them by refusal, outside edit,
 * restore or import, and then ask verificar and apuntes whether the ties still hold.
 */
#include <filesystem>

#include "CliFolderTest.h"
#include "FarmYearSteps.h"

namespace fs = std::filesystem;

namespace {

class CliFiscal : public CliFolderTest {
protected:
    // Has to stay a void function, because ASSERT_EQ returns from the function it stands in. The
    // first step that fails ends the replay, since later steps build on the movements already
    // entered.
    void enterFarmYear() {
        for (const auto& step : farmYear) {
            const auto result = cli(step);
            ASSERT_EQ(result.status, 0) << step[0] << ": " << result.err;
        }
    }
    // Read in binary so that line ends and stored characters are compared byte for byte with what
    // file() gives.
    std::string expected(const std::string& name) const {
        std::ifstream in(fs::path(ZALVO_FISCAL_FIXTURES) / "farm-year" / name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // The kept copy of `stem`.DATA holding exactly `bytes` ("" when none does).
    std::string copyHolding(const std::string& stem, const std::string& bytes) const {
        // The folder is walked in no particular order, so the copy is recognised by its contents
        // and not by its place. The result is the bare name without "copias/", the form in which
        // restaurar is given it.
        for (const auto& entry : fs::directory_iterator(folder / "copias")) {
            std::string name = entry.path().filename().string();
            if (name.starts_with(stem + "-") && file("copias/" + name) == bytes)
                return name;
        }
        return {};
    }
    // The line of a listing that holds `text`.
    static std::string lineWith(const std::string& listing, const std::string& text) {
        // Only the first occurrence counts. In "a\nbc Gasoil\nd" the text is at 5, the line break
        // before it at 1 and the one after it at 11, so 9 characters from position 2 are returned:
        // "bc Gasoil". On the first line rfind finds nothing and the line starts at 0; on a last
        // line without a break the length is huge and substr stops at the end of the text.
        const auto at = listing.find(text);
        if (at == std::string::npos)
            return {};
        const auto start = listing.rfind('\n', at);
        return listing.substr(start == std::string::npos ? 0 : start + 1,
                              listing.find('\n', at) - (start == std::string::npos ? 0 : start + 1));
    }
};

} // namespace

TEST_F(CliFiscal, AFarmYearByTheCommandsGivesTheExpectedFiles) {
    enterFarmYear();
    // Whole files are compared, so a changed line end, field order or number format fails here
    // even if the listings below still read well.
    EXPECT_EQ(file("Titular.DATA"), expected("Titular.DATA"));
    EXPECT_EQ(file("Fiscal.DATA"), expected("Fiscal.DATA"));
    EXPECT_EQ(file("Movimientos.DATA"), expected("Movimientos.DATA"));

    const auto listed = cli({"apuntes", "2025", "--trimestre", "1T"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    // Both amounts follow from a base of 500: 12 % is 60,00 and 2 % is 10,00.
    EXPECT_NE(listed.out.find("comp. 12 % 60,00; ret. 2 % 10,00"), std::string::npos) << listed.out;
    // The tax is taken out of a total that includes it: 121 is 100 plus 21 % of 100.
    EXPECT_NE(listed.out.find("IVA 21 % 21,00"), std::string::npos) << listed.out;
    // 30 May belongs to the second quarter, so finding it would mean that --trimestre did not
    // filter.
    EXPECT_EQ(listed.out.find("30/05/2025"), std::string::npos) << "only the first quarter";
    const auto shown = cli({"titular"});
    EXPECT_NE(shown.out.find("NIF: 12345678Z"), std::string::npos) << shown.out;
}

TEST_F(CliFiscal, WhatIsMissingIsMarked) {
    // The order of entry matters: the expense goes in first and so is movement 1, although its
    // date is later than that of the income. That is why "fiscal 2" below reaches PAC. The expense
    // gets no details of its own, so its line has to show the default concept and both warnings.
    ASSERT_EQ(cli({"gasto", "25/03/2025", "Gasoil", "121"}).status, 0);
    ASSERT_EQ(cli({"otro-ingreso", "20/03/2025", "PAC", "2000"}).status, 0);
    ASSERT_EQ(cli({"fiscal", "2", "--nif", "Q2826000H", "--concepto", "I03"}).status, 0);
    const auto listed = cli({"apuntes", "2025"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    const std::string expense = lineWith(listed.out, "Gasoil");
    EXPECT_NE(expense.find("G03"), std::string::npos) << listed.out;
    EXPECT_TRUE(expense.ends_with("falta NIF; concepto por defecto")) << listed.out;
    EXPECT_TRUE(lineWith(listed.out, "PAC").ends_with("I03")) << listed.out;
    // Only the expense is counted, because the income was given its NIF by the fiscal command.
    EXPECT_NE(listed.out.find("1 apunte sin NIF."), std::string::npos) << listed.out;
    // There are four quarters, so 5T is a wrong call with status 2, not an empty listing.
    EXPECT_EQ(cli({"apuntes", "2025", "--trimestre", "5T"}).status, 2);
}

// A sale, income or expense without a date falls in no quarter: the listing says so instead of leaving it
// out silently; an undated intake is no income and is not counted.
TEST_F(CliFiscal, UndatedMovementsAreCountedNotSilentlyLeftOut) {
    // A record that starts with a comma has an empty date field. Of the three undated records the
    // sale and the expense make up the 2 expected below; the intake "I" is left out of the count.
    write("Movimientos.DATA",
          movementFile({R"("20/03/2025","G","Gasoil","0","0","0","121")", R"(,"V","Trigo","0","10","2","20")",
                        R"(,"G","Luz","0","0","0","30")", R"(,"I","Trigo","100","0","0","0")"}));
    const auto listed = cli({"apuntes", "2025"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("Gasoil"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("2 ventas, ingresos o gastos no tienen fecha y no salen en ningún trimestre: "
                              "póngasela en Modificar Apuntes."),
              std::string::npos)
        << listed.out;
    // 2024 has no movements at all, yet the notice must still follow: an undated movement belongs
    // to no year, so the count does not depend on the year asked for.
    const auto empty = cli({"apuntes", "2024"});
    ASSERT_EQ(empty.status, 0) << empty.err;
    EXPECT_NE(empty.out.find("No hay ventas, otros ingresos ni gastos en 2024.\n2 ventas"), std::string::npos)
        << empty.out;
    // Replaces the whole file, leaving the undated intake as the only record without a date, so no
    // notice may appear.
    write("Movimientos.DATA", movementFile({R"("20/03/2025","G","Gasoil","0","0","0","121")",
                                            R"(,"I","Trigo","100","0","0","0")"}));
    EXPECT_EQ(cli({"apuntes", "2025"}).out.find("sin fecha"), std::string::npos);
    // "no tiene" is also the beginning of "no tienen", so this rules out the notice in singular
    // and plural.
    EXPECT_EQ(cli({"apuntes", "2025"}).out.find("no tiene"), std::string::npos);
}

TEST_F(CliFiscal, ARefusedCommandKeepsNothing) {
    enterFarmYear();
    const std::string holder = file("Titular.DATA");
    const std::string details = file("Fiscal.DATA");
    // One refused call: its arguments, the exit status, and a piece of the error text that shows
    // it was refused for the intended reason. At least two arguments are needed, since the failure
    // message prints args[1].
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    // Status 1 marks a well-formed call whose values are refused, status 2 a call put together
    // wrongly, such as a missing --irpf, an option without its value, or --borrar along with new
    // data. The control letter in the first case comes from 12345678 modulo 23, which is 14 and
    // stands for Z. Movement 9 is refused because the farm year leaves 6.
    const Case cases[] = {
        {{"titular", "--nif", "12345678A", "--nombre", "GARCIA LOPEZ, JUAN", "--actividad", "B01", "--iva",
          "general", "--irpf", "directa"},
         1,
         "la letra de control debería ser Z"},
        {{"titular", "--nif", "12345678Z", "--nombre", "GARCIA LOPEZ, JUAN", "--actividad", "B01", "--iva",
          "general"},
         2,
         "--irpf"},
        {{"fiscal", "1", "--nif", "A58818501"}, 1, "ingreso de producto"},
        {{"fiscal", "9", "--nif", "A58818501"}, 1, "tiene 6"},
        {{"fiscal", "2", "--compensacion", "11"}, 1, "12 %"},
        {{"fiscal", "4", "--nif", "A58818502"}, 1, "NIF"},
        {{"fiscal", "4", "--concepto", "I01"}, 1, "de gasto"},
        {{"fiscal", "2", "--nombre"}, 2, "fiscal N"},
        {{"fiscal", "2", "--borrar", "--nif", "A58818501"}, 2, "--borrar"},
    };
    for (const Case& c : cases) {
        const auto result = cli(c.args);
        EXPECT_EQ(result.status, c.status) << c.args[0] << " " << c.args[1] << ": " << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    // Compared after the whole series, so a single refused command that wrote anything shows up
    // here.
    EXPECT_EQ(file("Titular.DATA"), holder);
    EXPECT_EQ(file("Fiscal.DATA"), details);

    // Deleting the details of movement 4 must take out F-1 alone; F-2 belongs to another movement
    // and has to survive.
    const auto removed = cli({"fiscal", "4", "--borrar"});
    ASSERT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(file("Fiscal.DATA").find("F-1"), std::string::npos);
    EXPECT_NE(file("Fiscal.DATA").find("F-2"), std::string::npos);
    // Without its own details the movement is offered those of its description again.
    const auto listed = cli({"apuntes", "2025", "--trimestre", "1T"});
    EXPECT_TRUE(lineWith(listed.out, "Gasoil").ends_with("sugerido por la descripción")) << listed.out;
}

TEST_F(CliFiscal, AMovementChangedByAnotherProgramLeavesAnOrphanThatVerificarLists) {
    enterFarmYear();
    // Establishes that the ties are complete before the edit, so the failure found later can only
    // come from it.
    const auto clean = cli({"verificar", "Fiscal.DATA", "Titular.DATA"});
    EXPECT_EQ(clean.status, 0) << clean.err;

    // The file is rewritten directly, without going through a command, so nothing has the chance
    // to bring Fiscal.DATA up to date.
    std::string movements = file("Movimientos.DATA");
    movements.replace(movements.find(R"("Gasoil","0","0","0","121")"), 28, R"("Gasoil","0","0","0","122")");
    write("Movimientos.DATA", movements);
    const auto checked = cli({"verificar", "Fiscal.DATA"});
    EXPECT_EQ(checked.status, 1);
    // The orphan is described with the old amount, 121, which the movements file no longer has:
    // the details carry enough of their movement to name it once it is gone.
    EXPECT_EQ(checked.err, "Fiscal.DATA: datos fiscales sin su movimiento en Movimientos.DATA: 25/03/2025 G "
                           "Gasoil 121, NIF A58818501\n");
    // verificar reports the orphan but leaves its details in the file.
    EXPECT_NE(file("Fiscal.DATA").find("ESTACION DE SERVICIO"), std::string::npos);
}

TEST_F(CliFiscal, ARestoreOfTheMovementsKeepsTheTiesOfTheMovementsItBringsBack) {
    enterFarmYear();
    // Taken before the extra expense, so these bytes identify the copy that predates it.
    const std::string before = file("Movimientos.DATA");
    ASSERT_EQ(cli({"gasto", "01/07/2025", "Abono", "300"}).status, 0);
    // The farm year has 6 movements, so the expense just added is number 7.
    ASSERT_EQ(cli({"fiscal", "7", "--nif", "B12345674"}).status, 0);
    const std::string kept = copyHolding("Movimientos", before);
    // Stops here if no copy matched, as an empty name would make the restore below meaningless.
    ASSERT_NE(kept, "");

    const auto restored = cli({"restaurar", kept});
    ASSERT_EQ(restored.status, 0) << restored.err;
    // The details of the year's movements are tied again; the one of the movement the restore took away
    // is listed, not dropped.
    const auto checked = cli({"verificar", "Fiscal.DATA"});
    EXPECT_EQ(checked.status, 1);
    EXPECT_EQ(checked.err, "Fiscal.DATA: datos fiscales sin su movimiento en Movimientos.DATA: 01/07/2025 G "
                           "Abono 300, NIF B12345674\n");
    const auto listed = cli({"apuntes", "2025"});
    EXPECT_NE(listed.out.find("A58818501"), std::string::npos) << listed.out;
    // The surviving movements must have their details back; one that had lost its tie would be
    // listed as lacking a NIF.
    EXPECT_EQ(listed.out.find("falta NIF"), std::string::npos) << listed.out;

    // The details file has copies and is restored like the data files.
    const auto listedCopies = cli({"copias", "Fiscal.DATA"});
    EXPECT_EQ(listedCopies.status, 0) << listedCopies.err;
    // The copy wanted is the one from before "fiscal 7", when the details were still those of the
    // farm year. Restoring it removes the orphan too, which is why verificar ends with status 0.
    const std::string detailCopy = copyHolding("Fiscal", expected("Fiscal.DATA"));
    ASSERT_NE(detailCopy, "");
    ASSERT_EQ(cli({"restaurar", detailCopy}).status, 0);
    EXPECT_EQ(file("Fiscal.DATA"), expected("Fiscal.DATA"));
    EXPECT_EQ(cli({"verificar", "Fiscal.DATA"}).status, 0);
}

TEST_F(CliFiscal, AnImportKeepsTheTiesEvenOfEqualMovements) {
    enterFarmYear();
    // The export is fed back unchanged, so each imported row equals a movement already there.
    // Date, description and amount cannot tell the two apart, and the details have to stay with
    // the original.
    const auto exported = cli({"exportar", "Movimientos.DATA"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    write("otra.csv", exported.out);
    // Every movement again: the copies of detailed movements come after their originals.
    const auto imported = cli({"importar", "otra.csv", "--aunque-repetidos"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(cli({"verificar", "Fiscal.DATA"}).status, 0);
    const auto listed = cli({"apuntes", "2025", "--trimestre", "1T"});
    // The original keeps number 4, which shows that the copies were not placed before it.
    EXPECT_NE(listed.out.find("4  25/03/2025  G     Gasoil"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("A58818501"), std::string::npos);
    EXPECT_NE(listed.out.find("sugerido por la descripción"), std::string::npos)
        << "the imported copies are offered the details of their description, not given them";
}
