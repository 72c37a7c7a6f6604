/*
 * Checks how the two year boxes keep a span of ten years and when a change leads to a computation,
 * without opening a window. FakeBoxes runs the change handlers inside its setters, so a handler
 * that writes the other box starts that box's handler before it returns itself. The typing cases
 * compare the resulting texts and the log of computations. The last cases attach the real totals
 * computation and check which year rows remain when it fails partway.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChartTestSupport.h"
#include "charts/core/ChartSelection.h"
#include "charts/core/ChartTables.h"
#include "charts/core/YearBoxCoupling.h"
#include "charts/core/YearlyTotals.h"
#include "data/Errors.h"

namespace {

// Two boxes that behave like edit controls: a different text raises the box's change handler at once,
// nested; the same text raises nothing. Every computation is logged with the texts it saw.
class FakeBoxes : public YearBoxes {
public:
    FakeBoxes(std::string desde, std::string hasta) : desde_(std::move(desde)), hasta_(std::move(hasta)) {}

    std::string desdeText() const override { return desde_; }
    std::string hastaText() const override { return hasta_; }
    void setDesdeText(const std::string& text) override {
        // This check ends the mutual calls: 2005 in the start box writes 2014 into the end box,
        // whose handler writes 2005 back, finds it unchanged and returns.
        if (text == desde_)
            return;
        // The text must be stored before the handler runs, as the handler reads it back through
        // desdeText().
        desde_ = text;
        anioDesdeChange(*this, [this] { compute(); });
    }
    void setHastaText(const std::string& text) override {
        if (text == hasta_)
            return;
        hasta_ = text;
        anioHastaChange(*this, [this] { compute(); });
    }

    // May stay empty: the typing cases need just the log.
    std::function<void()> computation;
    std::vector<std::string> computed;

private:
    void compute() {
        // Logged before the computation runs, so one that throws is still counted.
        computed.push_back(desde_ + "-" + hasta_);
        if (computation)
            computation();
    }

    std::string desde_;
    std::string hasta_;
};

struct TypingCase {
    const char* name;
    const char* desde;
    const char* hasta;
    bool intoDesde;    // which box receives the new text
    const char* typed; // the box's whole text after the change
    const char* desdeAfter;
    const char* hastaAfter;
    std::vector<std::string> computed;
};

class YearBoxTyping : public testing::TestWithParam<TypingCase> {};

TEST_P(YearBoxTyping, CouplesAndComputes) {
    const TypingCase& c = GetParam();
    FakeBoxes boxes(c.desde, c.hasta);
    if (c.intoDesde)
        boxes.setDesdeText(c.typed);
    else
        boxes.setHastaText(c.typed);
    EXPECT_EQ(boxes.desdeText(), c.desdeAfter);
    EXPECT_EQ(boxes.hastaText(), c.hastaAfter);
    EXPECT_EQ(boxes.computed, c.computed);
}

// A box computes after the coupling if it then holds four or more digits. So "999" computes once,
// through the 1008 it puts in the end box. "0205" gives 214, which writes 205 back over the typed
// text, and with three digits in both boxes nothing is computed.
INSTANTIATE_TEST_SUITE_P(
    Keystrokes, YearBoxTyping,
    testing::Values(
        TypingCase{"FourthDigitComputesTwice",
                   "200",
                   "209",
                   true,
                   "2005",
                   "2005",
                   "2014",
                   {"2005-2014", "2005-2014"}},
        TypingCase{"FirstDigitOverSelection", "2000", "2009", true, "2", "2", "11", {}},
        TypingCase{"SecondDigit", "2", "11", true, "20", "20", "29", {}},
        TypingCase{"ThirdDigitComputesOnceThroughTheEndBox", "20", "29", true, "200", "200", "209", {}},
        TypingCase{"ThreeDigitsLeaveFourInTheEndBox", "99", "108", true, "999", "999", "1008", {"999-1008"}},
        TypingCase{"PastedLeadingZeroIsRewritten", "2000", "2009", true, "0205", "205", "214", {}},
        TypingCase{
            "FiveDigitEndYear", "999", "1008", true, "9995", "9995", "10004", {"9995-10004", "9995-10004"}},
        TypingCase{"EndBoxTyped", "2000", "2009", false, "2014", "2005", "2014", {"2005-2014", "2005-2014"}},
        TypingCase{"NegativeStart", "2000", "2009", true, "-5", "-5", "4", {}},
        TypingCase{"EmptiedStartBoxChangesNothing", "2000", "2009", true, "", "", "2009", {}}),
    [](const testing::TestParamInfo<TypingCase>& testInfo) { return std::string(testInfo.param.name); });

TEST(YearBoxCoupling, LetterThrowsBeforeTheOtherBoxIsTouched) {
    FakeBoxes boxes("200", "209");
    try {
        boxes.setDesdeText("200x");
        FAIL() << "no error";
    } catch (const ZalvoError& error) {
        EXPECT_STREQ(error.what(), "'200x' no es un valor entero válido");
    }
    // The text is converted to a number before the coupling writes, so a failure leaves the other
    // box as it was.
    EXPECT_EQ(boxes.hastaText(), "209");
    EXPECT_TRUE(boxes.computed.empty());
}

// 999 to 9995 in the start box, which writes 10004 into the end box. With movements in the file, 10004
// cannot be a date: the first computation stops after posting 9995 to 9999 and the failure ends both
// handlers, so the second computation of the keystroke never runs. Without movements no date is formed
// and both computations write the ten rows.
struct NineNineNineFiveCase {
    const char* name;
    bool withMovements;
    bool fails;
    std::size_t computations;
    const char* rows;
};

class YearBoxes9995 : public testing::TestWithParam<NineNineNineFiveCase> {};

TEST_P(YearBoxes9995, ComputeAsFarAsTheDatesAllow) {
    const NineNineNineFiveCase& c = GetParam();
    ScratchFolder folder;
    // Nothing is written to the scratch folder, so the second path names a file that does not
    // exist, which counts as having no movements.
    const std::string file = c.withMovements ? chartFixture("mixed") : folder.file("Movimientos.DATA");
    TMemTable movements("TablaMovimientos");
    TMemTable years("TablaTemporal");
    designMovementTable(movements);
    designYearTable(years);
    FakeBoxes boxes("999", "1008");
    // Reads the boxes at the moment of the call, so a computation nested in a handler uses the
    // texts already coupled.
    boxes.computation = [&] {
        computeYearlyTotals(boxes.desdeText(), boxes.hastaText(), expenseSelection(), movements, years, file);
    };
    if (c.fails)
        EXPECT_THROW(boxes.setDesdeText("9995"), ZalvoError);
    else
        EXPECT_NO_THROW(boxes.setDesdeText("9995"));
    EXPECT_EQ(boxes.computed.size(), c.computations);
    EXPECT_EQ(boxes.hastaText(), "10004");
    // After the failure the table keeps its five posted rows; nothing rolls them back.
    EXPECT_EQ(yearTableText(years), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, YearBoxes9995,
                         testing::Values(NineNineNineFiveCase{"WithMovements", true, true, 1,
                                                              "9995;0\n9996;0\n9997;0\n9998;0\n9999;0\n"},
                                         NineNineNineFiveCase{
                                             "WithoutMovements", false, false, 2,
                                             "9995;0\n9996;0\n9997;0\n9998;0\n9999;0\n"
                                             "10000;0\n10001;0\n10002;0\n10003;0\n10004;0\n"}),
                         [](const testing::TestParamInfo<NineNineNineFiveCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

} // namespace
