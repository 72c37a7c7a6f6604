/*
 * Checks which tax numbers and holder details are taken or refused, and that a taken holder
 * survives the trip to disk. The holder tests start from one valid input, farmer(), and change as
 * little as possible, so a refusal can be put down to that change. Input passes through
 * checkedHolder before saveHolder writes it to a folder, and loadHolder checks the contents again
 * when it reads them back. Refusals are recognised by a piece of their Spanish message.
 */
#include <gtest/gtest.h>

#include "data/Errors.h"
#include "data/KeptCopies.h"
#include "data/RecordLayouts.h"
#include "fiscal/core/Holder.h"
#include "fiscal/core/TaxId.h"
#include "tests/data/TempFolder.h"

namespace {

struct TaxIdCase {
    const char* typed;
    const char* problem; // empty: valid; otherwise a piece of the message
};

TEST(TaxIdTest, ControlLettersAndDigitsAreChecked) {
    // The letter of 12345678Z comes from 12345678 mod 23 = 14, which is Z in the standard table. A
    // leading X counts as 0, so X1234567 gives 1234567 mod 23 = 19, an L. For a company such as
    // B1234567 the weighted digits add up to 12 + 14 = 26, and 4 completes the ten.
    const TaxIdCase cases[] = {
        {"12345678Z", ""},
        {"12345678z", ""},
        {"12345678-Z", ""},
        {"12345678A", "debería ser Z"},
        {"X1234567L", ""},
        {"Y1234567X", ""},
        {"X1234567X", "debería ser L"},
        {"K1234567L", ""},
        {"B12345674", ""},
        {"A-58818501", ""},
        {"B12345675", "debería ser 4"},
        {"Q2826000H", ""},
        {"Q28260008", "debería ser H"}, // public bodies take the letter only
        {"A5881850A", "debería ser 1"}, // companies take the digit only
        {"I1234567A", "no empieza"},
        {"1234567Z", "9 caracteres"},
        {"B1234567", "9 caracteres"},
        {"B12A45674", "cifras"},
    };
    for (const TaxIdCase& c : cases) {
        const std::string problem = taxIdProblem(normalizedTaxId(c.typed));
        // Searching for an empty piece succeeds in any string, so the valid cases must compare the
        // whole result with "" instead.
        if (std::string(c.problem).empty())
            EXPECT_EQ(problem, "") << c.typed;
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.typed << ": " << problem;
    }
    EXPECT_THROW(checkedTaxId("12345678A"), ZalvoError);
    EXPECT_EQ(checkedTaxId(" b-12345674 "), "B12345674");
}

HolderInput farmer() {
    return {"12345678Z", FileText("GARCIA LOPEZ, JUAN"), "B01", "", "reagp", "directa"};
}

TEST(HolderTest, RefusesWhatTheBooksCannotUse) {
    struct Case {
        const char* what;
        void (*change)(HolderInput&);
        const char* message;
    };
    // The name that is too long has 38 letters plus ", B", 41 characters in all, one over the 40
    // of the message.
    const Case cases[] = {
        {"wrong letter", [](HolderInput& in) { in.taxId = "12345678A"; }, "letra de control"},
        {"no comma", [](HolderInput& in) { in.name = FileText("JUAN GARCIA"); }, "APELLIDOS, NOMBRE"},
        {"too long", [](HolderInput& in) { in.name = FileText::fromBytes(std::string(38, 'A') + ", B"); },
         "40"},
        {"unknown activity", [](HolderInput& in) { in.activity = "A03"; }, "B01 a B06 o A02"},
        {"IAE activity without heading", [](HolderInput& in) { in.activity = "A02"; }, "epígrafe"},
        {"heading on B", [](HolderInput& in) { in.heading = "0111"; }, "no lleva"},
        {"regime", [](HolderInput& in) { in.vat = "simplificado"; }, "reagp o general"},
        {"method", [](HolderInput& in) { in.incomeTax = "modulos"; }, "directa u objetiva"},
    };
    for (const Case& c : cases) {
        HolderInput input = farmer();
        c.change(input);
        try {
            checkedHolder(input);
            // Reached only when checkedHolder returns without throwing.
            ADD_FAILURE() << c.what << " was taken";
        } catch (const ZalvoError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.what << ": " << error.what();
        }
    }
    // A company's name needs no comma, A02 is taken once a heading comes with it, and an activity
    // typed in lower case is kept in capitals.
    HolderInput entity = farmer();
    entity.taxId = "B12345674";
    entity.name = FileText("AGRO SL");
    entity.activity = "a02";
    entity.heading = "0121";
    const Holder holder = checkedHolder(entity);
    EXPECT_EQ(holder.activity, "A02");
}

TEST(HolderTest, SavedAndReadBack) {
    CopyKeeper keeper;
    TempFolder folder;
    // A folder without a holder file gives an empty result, not an error.
    EXPECT_FALSE(loadHolder(folder.path().string()));
    HolderInput input = farmer();
    input.vat = "general";
    input.incomeTax = "objetiva";
    saveHolder(folder.path().string(), checkedHolder(input), keeper);
    const auto holder = loadHolder(folder.path().string());
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->taxId, "12345678Z");
    EXPECT_EQ(holder->name, FileText("GARCIA LOPEZ, JUAN"));
    EXPECT_EQ(holder->vat, VatRegime::General);
    EXPECT_EQ(holder->incomeTax, IncomeTaxMethod::Objective);
    const std::string bytes = readBytes(folder.file(DataFiles::Holder));
    EXPECT_NE(bytes.find("\"12345678Z\",\"GARCIA LOPEZ, JUAN\",\"B01\",\"\",\"GENERAL\",\"OBJETIVA\"\r\n"),
              std::string::npos)
        << bytes;
}

TEST(HolderTest, AFileEditedIntoAWrongHolderIsReportedNotIgnored) {
    CopyKeeper keeper;
    TempFolder folder;
    saveHolder(folder.path().string(), checkedHolder(farmer()), keeper);
    std::string bytes = readBytes(folder.file(DataFiles::Holder));
    // Only the control letter changes, so the line keeps its length and layout and the refusal
    // comes from the tax number.
    bytes.replace(bytes.find("12345678Z"), 9, "12345678A");
    writeBytes(folder.file(DataFiles::Holder), bytes);
    EXPECT_THROW(loadHolder(folder.path().string()), ZalvoError);
}

} // namespace
