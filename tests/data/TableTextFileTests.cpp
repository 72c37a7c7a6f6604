/*
 * Checks a table's text format from both sides: the exact bytes SaveTextFile writes, and what
 * LoadTextFile makes of good, untidy and broken files. A test fills a table through openTable and
 * the append helpers, or writes raw bytes to disk, then runs a save or a load and inspects the
 * bytes, values, NULLs and flags that result. The fixture gives each test its own folder and
 * keeper. Within one test the same path is often written several times, so the order of writes,
 * loads and checks matters there.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TableFixtures.h"
#include "TempFolder.h"
#include "data/Errors.h"
#include "data/KeptCopies.h"
#include "data/TableTextFile.h"
#include "tests/common/DataFileHeaders.h"
#include "tests/common/ForeignFiles.h"

using ::testing::ElementsAre;

namespace {

using namespace std::chrono;

const std::string& movementHeader = data_file_headers::movements;

// The first record keeps the comma after its last value; the second ends the file and has none.
// With their CR LF the two lines take 51 and 48 bytes, so the header accounts for 393 of the 492
// bytes that the byte-for-byte test expects.
const std::string workedExample = movementHeader +
                                  "\"05/03/2001\",\"I\",\"Trigo\",\"1500\",\"200\",\"0\",\"2400\",\r\n"
                                  "\"10/03/2001\",\"V\",\"Trigo\",\"0\",\"200\",\"12\",\"2400\"\r\n";

// One record in the order of the layout's columns, so the numeric indexes used below follow it: 0
// is the date, 1 the type, 2 the description and 3 to 6 the four numbers. An empty optional stands
// for a NULL. The type is not optional, so a record made from this struct has at least that value
// set.
struct Movement {
    std::optional<Day> date;
    std::string type;
    std::optional<std::string> desc;
    std::optional<double> peso, vendido, unitPrice, total;
};

// Needs an open table, since it appends a record and posts it. Fields whose optional is empty are
// never touched and stay NULL, while an empty string is set like any other text; the save and load
// tests depend on that difference.
void appendMovement(TMemTable& table, const Movement& m) {
    table.Append();
    if (m.date)
        table.FieldByName("FECHA").SetAsDate(*m.date);
    table.FieldByName("TIPO").SetAsString(FileText::fromBytes(m.type));
    if (m.desc)
        table.FieldByName("DESC").SetAsString(FileText::fromBytes(*m.desc));
    const std::pair<const char*, std::optional<double>> numbers[] = {
        {"PESO", m.peso}, {"VENDIDO", m.vendido}, {"PRECIOUNI", m.unitPrice}, {"PRECIOTOT", m.total}};
    // The condition asks whether the optional holds a number, not whether the number is nonzero. A
    // price of 0 is therefore stored and saved as "0", while std::nullopt leaves the field NULL
    // and its place in the line empty.
    for (const auto& [name, value] : numbers)
        if (value)
            table.FieldByName(name).SetAsFloat(*value);
    table.Post();
}

// Turns the outcome of a load into text that can be compared: the program's error message, or
// "(loaded)" when nothing was thrown. An exception outside the ZalvoError family passes through
// and fails the test. The table is the caller's, so what a failed load left in it can still be
// examined.
std::string loadError(const std::string& path, TMemTable& table) {
    try {
        LoadTextFile(table, path);
    } catch (const ZalvoError& error) {
        return error.what();
    }
    return "(loaded)";
}

class TableTextFile : public ::testing::Test {
protected:
    // Must stay declared before path: members are initialised in declaration order, and path is
    // built from this folder. Being declared first, it is also destroyed last, after the keeper.
    TempFolder folder;
    std::string path = folder.file("Movimientos.DATA");
    CopyKeeper keeper;
};

TEST_F(TableTextFile, WorkedExampleIsWrittenByteForByte) {
    auto table = openTable(RecordLayouts::movement());
    appendMovement(*table, {Day{2001y / March / 5}, "I", "Trigo", 1500, 200, 0, 2400});
    appendMovement(*table, {Day{2001y / March / 10}, "V", "Trigo", 0, 200, 12, 200 * 12.0});
    SaveTextFile(*table, path, keeper);
    const std::string bytes = readBytes(path);
    // The size is compared before the content so that a lost or extra byte shows up as a plain
    // number, not just as two long strings that differ.
    EXPECT_EQ(bytes.size(), 492u);
    EXPECT_EQ(bytes, workedExample);
}

// A definition line is itself one quoted value, so the quotes around the label and the empty mask
// inside it are doubled. After the equals sign come type, size, label, mask and width: NOMBRE has
// size 40 and width 40, while the Float UNIKG has size 0 and width 10.
TEST_F(TableTextFile, HeadersOfTheProductAndReportLayouts) {
    auto products = openTable(RecordLayouts::product());
    SaveTextFile(*products, path, keeper);
    EXPECT_EQ(readBytes(path), "\"@@FILE VERSION@@\",\"200\"\r\n\"@@TABLEDEF START@@\"\r\n"
                               "\"NOMBRE=String,40,\"\"NOMBRE\"\",\"\"\"\",40\"\r\n"
                               "\"TIPO=String,1,\"\"TIPO\"\",\"\"\"\",1\"\r\n"
                               "\"@@TABLEDEF END@@\"\r\n\"NOMBRE\",\"TIPO\",\r\n");
    auto report = openTable(RecordLayouts::productReport());
    SaveTextFile(*report, path, keeper);
    EXPECT_EQ(readBytes(path), "\"@@FILE VERSION@@\",\"200\"\r\n\"@@TABLEDEF START@@\"\r\n"
                               "\"PRODUCTO=String,40,\"\"PRODUCTO\"\",\"\"\"\",40\"\r\n"
                               "\"UNIKG=Float,0,\"\"UNIKG\"\",\"\"\"\",10\"\r\n"
                               "\"TIPOUNIDAD=String,20,\"\"TIPOUNIDAD\"\",\"\"\"\",20\"\r\n"
                               "\"@@TABLEDEF END@@\"\r\n\"PRODUCTO\",\"UNIKG\",\"TIPOUNIDAD\",\r\n");
    // Without records the names line ends the file and keeps its last comma, unlike a final record
    // line. Loading this file must still open the table, with its seven definitions and no
    // records.
    auto empty = openTable(RecordLayouts::movement());
    SaveTextFile(*empty, path, keeper);
    EXPECT_EQ(readBytes(path), movementHeader);
    TMemTable loaded("T");
    LoadTextFile(loaded, path);
    EXPECT_TRUE(loaded.Active());
    EXPECT_EQ(loaded.RecordCount(), 0);
    EXPECT_EQ(loaded.FieldDefs(), RecordLayouts::movement());
}

TEST_F(TableTextFile, RecordLinesQuoteEscapeAndDropTheLastComma) {
    auto table = openTable(RecordLayouts::movement());
    appendMovement(*table, {Day{2001y / March / 5}, "O", "Alquiler \"nave\", 50%", 0, 0, 0, 350.75});
    appendMovement(*table, {Day{2001y / March / 6}, "G", "", 0.1 + 0.2, 0.00005, std::nullopt, std::nullopt});
    SaveTextFile(*table, path, keeper);
    const std::string bytes = readBytes(path);
    EXPECT_EQ(bytes.substr(movementHeader.size()),
              "\"05/03/2001\",\"O\",\"Alquiler \"\"nave\"\", 50%%\",\"0\",\"0\",\"0\",\"350.75\",\r\n"
              "\"06/03/2001\",\"G\",\"\",\"0.3\",\"5E-5\",,\r\n");
}

// The three records cover awkward content, NULLs, and empty text with zeros. The description holds
// a CR LF, quotes, accented bytes and text such as %c and %n that looks like the format's own
// escapes, so it comes back intact only if its percent signs are escaped too.
TEST_F(TableTextFile, ValuesSurviveASaveAndLoad) {
    auto table = openTable(RecordLayouts::movement());
    const std::string tricky = "l\xEDnea 1\r\nl\xEDnea 2, \"comillas\" 100% %c %n";
    appendMovement(*table, {Day{2001y / March / 5}, "O", tricky, 1.0 / 3.0, -2400.75, 1e-7, 1e20});
    appendMovement(*table,
                   {std::nullopt, "G", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    appendMovement(*table, {Day{9999y / December / 31}, "", "", 0, 0, 0, 0});
    SaveTextFile(*table, path, keeper);
    const std::string bytes = readBytes(path);
    // Eleven header lines and three records make 14. A line break written raw inside the
    // description would raise the count.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 14); // every record stays on one line

    TMemTable loaded("T");
    LoadTextFile(loaded, path);
    ASSERT_EQ(loaded.RecordCount(), 3);
    EXPECT_EQ(loaded.valueAt(0, 2).text, tricky);
    // One third is stored in the file with 15 significant digits, so the loaded number equals that
    // shorter decimal and not the original double. The other numbers here need fewer digits and
    // return unchanged.
    EXPECT_EQ(loaded.valueAt(0, 3).number, std::stod("0.333333333333333"));
    EXPECT_EQ(loaded.valueAt(0, 4).number, -2400.75);
    // The second record was given a type and nothing else, so column 1 is the one that must not be
    // NULL.
    for (int f = 0; f < 7; ++f)
        EXPECT_EQ(loaded.valueAt(1, f).isNull, f != 1) << f;
    EXPECT_FALSE(loaded.valueAt(2, 2).isNull); // empty text stays an empty text
    EXPECT_EQ(loaded.valueAt(2, 2).text, "");
    EXPECT_EQ(loaded.textAt(2, 0).bytes(), "31/12/9999");
    // Saving what was loaded must give the same bytes. Rounding happens at the first save alone:
    // 0.333333333333333 is written again as it was read, so repeated saves do not drift.
    SaveTextFile(loaded, folder.file("again.DATA"), keeper);
    EXPECT_EQ(readBytes(folder.file("again.DATA")), bytes);
}

// The file keeps its slashes in dates whatever separators the table shows to the user. The record
// still being inserted is left out of the file, and the save neither posts nor cancels it, so the
// user can go on editing.
TEST_F(TableTextFile, SavingIgnoresRegionalSettingsAndPendingEdits) {
    TMemTable table("T", RegionalSettings{',', '.', '-'});
    table.addFields(RecordLayouts::movement());
    table.Open();
    appendMovement(table, {Day{2001y / March / 5}, "I", "Trigo", 1500, 200, 0, 2400});
    appendMovement(table, {Day{2001y / March / 10}, "V", "Trigo", 0, 200, 12, 2400});
    table.Append();
    table.FieldByName("DESC").SetAsString("pendiente");
    SaveTextFile(table, path, keeper);
    EXPECT_EQ(readBytes(path), workedExample);
    EXPECT_EQ(table.State(), TDataSetState::dsInsert);

    TMemTable loaded("T", RegionalSettings{',', '.', '-'});
    LoadTextFile(loaded, path);
    // The separator of the table's settings appears in the displayed text after loading, although
    // the file holds 05/03/2001.
    EXPECT_EQ(loaded.FieldByName("FECHA").AsString().bytes(), "05-03-2001");
}

TEST_F(TableTextFile, LineEndsAndEmptyLinesDoNotMatter) {
    std::string lfOnly = workedExample;
    // Each pass finds a CR LF from the start of the string and removes its CR, so the pair no
    // longer matches and the loop ends once none is left.
    for (std::size_t at = 0; (at = lfOnly.find("\r\n")) != std::string::npos;)
        lfOnly.erase(at, 1); // the CR of each CR LF
    std::string withBlanks = workedExample;
    // The inserted bytes mix CR LF, a lone LF and a lone CR, and one variant below starts with an
    // empty line before the definitions. None of these may become a record or disturb the header,
    // and a save restores the standard form.
    withBlanks.insert(movementHeader.size(), "\r\n\n\r\r\n");
    withBlanks += "\r\n\r\n";
    for (const std::string& bytes : {lfOnly, withBlanks, "\r\n" + workedExample}) {
        writeBytes(path, bytes);
        TMemTable table("T");
        LoadTextFile(table, path);
        EXPECT_EQ(table.RecordCount(), 2);
        SaveTextFile(table, folder.file("out.DATA"), keeper);
        EXPECT_EQ(readBytes(folder.file("out.DATA")), workedExample);
    }
}

// Missing values at the end of a line leave their fields NULL, and surplus ones are dropped: the
// second line has nine values, and its seventh, 4, lands in column 6. In the third line the comma
// after "x" closes that value, so the next three commas are NULLs for columns 3, 4 and 5, and "4"
// falls in column 6.
TEST_F(TableTextFile, RecordLinesWithFewerOrMoreValues) {
    writeBytes(path, movementHeader + "\"05/03/2001\",\"I\"\r\n"
                                      "\"05/03/2001\",\"I\",\"Trigo\",\"1\",\"2\",\"3\",\"4\",\"5\",\"6\"\r\n"
                                      "\"05/03/2001\",\"I\",\"x\",,,,\"4\",\r\n");
    TMemTable table("T");
    LoadTextFile(table, path);
    ASSERT_EQ(table.RecordCount(), 3);
    EXPECT_TRUE(table.valueAt(0, 2).isNull);
    EXPECT_TRUE(table.valueAt(0, 6).isNull);
    EXPECT_EQ(table.valueAt(1, 6).number, 4);
    EXPECT_TRUE(table.valueAt(2, 5).isNull);
    EXPECT_EQ(table.valueAt(2, 6).number, 4);
}

// A percent sign before an unknown letter, or at the end of a value, is kept as it stands. An
// unclosed value runs to the end of its line, where a doubled quote still counts as one quote and
// a comma as ordinary text.
TEST_F(TableTextFile, LenientReadingOfUnclosedQuotesUnknownEscapesAndTextOutsideQuotes) {
    writeBytes(path, movementHeader + "\"05/03/2001\",\"I\",\"50%x y %\",\"1\"junk,\"2\"\r\n"
                                      "\"05/03/2001\",\"I\",\"sin cierre, \"\"sigue\r\n");
    TMemTable table("T");
    LoadTextFile(table, path);
    ASSERT_EQ(table.RecordCount(), 2);
    EXPECT_EQ(table.valueAt(0, 2).text, "50%x y %");
    EXPECT_EQ(table.valueAt(0, 3).number, 1);
    // After a closing quote exactly one character is skipped: "unk" is ignored, then the comma is a NULL.
    EXPECT_TRUE(table.valueAt(0, 4).isNull);
    EXPECT_EQ(table.valueAt(0, 5).number, 2);
    EXPECT_EQ(table.valueAt(1, 2).text, "sin cierre, \"sigue");
    // A save would drop "junk": the table names the line (the header has 11), so writers refuse it.
    EXPECT_EQ(table.looseTextLine(), 12u);
}

// The first record line with text outside quotes, numbered as an editor numbers lines whatever the line
// ends and empty lines, by the streaming load and by the load in steps alike; a whole load of another
// file clears it.
TEST_F(TableTextFile, TheFirstLineWithTextOutsideQuotesIsNamed) {
    const std::string good = "\"05/03/2001\",\"I\",\"Trigo\",\"1\",\"2\",\"3\",\"4\",\r\n";
    struct Case {
        std::string body;
        std::size_t line;
    } cases[] = {
        {movementHeader + good + "\"10/03/2021\",\"G\",\"Abono\",0,0,0,2500\r\n", 13},
        {movementHeader + "\r\n\r\n" + good + good + "\"10/03/2021\" ,\"G\"\r\n" + "x" + good, 16},
        {movementHeader + "\n\r\r" + good + "\"05/03/2001\",\"I\",\"c\",\"1\",\"2\",\"3\",\"4\"x\r\n", 16},
        {movementHeader + good + "\"05/03/2001\",\"I\",\"c\",\"1\",\"2\",\"3\",\"4\",junk\r\n",
         13},                                                                     // past the last field
        {movementHeader + good + "\"05/03/2001\",\"I\",\"\"\"\"x,\"1\"\r\n", 13}, // after doubled quotes
        {movementHeader + good + "\"05/03/2001\",\"I\",\"c\",,,,\"4\"\r\n",
         0}, // quoted values and commas only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.substr(movementHeader.size()));
        writeBytes(path, c.body);
        TMemTable streamed("T");
        LoadTextFile(streamed, path);
        EXPECT_EQ(streamed.looseTextLine(), c.line);
        TMemTable inSteps("T");
        // The load in steps needs this order: loadTextHeader sets up the fields, returns the text
        // and stores where the records begin, and loadTextRecords continues from that position on
        // the same table.
        std::size_t recordStart = 0;
        const auto text = loadTextHeader(inSteps, path, recordStart);
        loadTextRecords(inSteps, text, recordStart);
        EXPECT_EQ(inSteps.looseTextLine(), c.line);
        // The table that has just reported a line is loaded again, not a new one, because the
        // check is that the old line number does not survive a complete load.
        writeBytes(path, workedExample);
        LoadTextFile(streamed, path);
        EXPECT_EQ(streamed.looseTextLine(), 0u);
    }
}

// A read the system refuses gives the file's read message; a program error met while reading (a bad
// value, an unknown type) keeps its own (see MalformedFilesGiveTheProgramErrors), never relabelled.
TEST_F(TableTextFile, ReadFailuresGiveTheReadMessage) {
    // Reading the start of this process's memory fails with EIO; the file looks regular and empty.
    const std::string unreadable = "/proc/self/mem";
    TMemTable table("T");
    EXPECT_EQ(loadError(unreadable, table), "Error de lectura del archivo " + unreadable);
    EXPECT_TRUE(table.loadIncomplete());
    std::size_t recordStart = 0;
    try {
        loadTextHeader(table, unreadable, recordStart);
        // Reached if the call returns normally, so a read that wrongly succeeds fails the test
        // instead of passing without any check.
        ADD_FAILURE() << "read";
    } catch (const EFileError& error) {
        EXPECT_EQ(std::string(error.what()), "Error de lectura del archivo " + unreadable);
    }
}

TEST_F(TableTextFile, BlockBoundariesDoNotChangeTheLines) {
    // Make a record line end exactly at byte 8192, and another straddle 16384 with its CR LF.
    for (std::size_t target : {std::size_t{8192}, std::size_t{8191}, std::size_t{16383}}) {
        std::string bytes = movementHeader;
        const std::string prefix = R"("05/03/2001","I",")";
        const std::string suffix = "\",\"1\",\"0\",\"0\",\"0\",\r\n";
        // The filler makes header and first record end at the wanted size. For 8192 that is 8192 -
        // 393 - 18 - 20 = 7761 letters. A longer header changes the filler but not the boundary,
        // and the assertion below confirms the sum.
        const std::size_t fill = target - bytes.size() - prefix.size() - suffix.size();
        bytes += prefix;
        bytes.append(fill, 'z');
        bytes += suffix;
        ASSERT_EQ(bytes.size(), target);
        // This record has neither a last comma nor a line end, so the end of the file must close
        // it.
        bytes += R"("06/03/2001","V","fin","0","1","2","2")";
        writeBytes(path, bytes);
        TMemTable table("T");
        LoadTextFile(table, path);
        table.Last();
        EXPECT_EQ(table.FieldByName("DESC").AsString().bytes(), "fin");
        table.Prior();
        // The description is a String of size 40, so the thousands of letters are cut to 40.
        // Reading them across a block boundary must not split the line into extra records, which
        // the count checks.
        EXPECT_EQ(table.FieldByName("DESC").AsString().bytes(), std::string(40, 'z'));
        EXPECT_EQ(table.RecordCount(), 2);
    }
}

// The table starts with another layout, a record and a sort order, and the definitions in the file
// must replace them all. TIPO reads "I" because the cursor is on the first movement; the second
// would give "V".
TEST_F(TableTextFile, LoadReplacesFieldsAndRecordsAndMakesTheFirstRecordCurrent) {
    writeBytes(path, workedExample);
    auto table = openTable(RecordLayouts::product());
    appendProduct(*table, "otro");
    table->setSortFields("NOMBRE");
    table->SortDefault(mtcoCaseInsensitive);
    LoadTextFile(*table, path);
    EXPECT_FALSE(table->hasDefaultSort());
    EXPECT_EQ(table->FieldCount(), 7);
    EXPECT_EQ(table->RecordCount(), 2);
    EXPECT_EQ(table->FieldByName("TIPO").AsString().bytes(), "I");
    EXPECT_FALSE(table->loadIncomplete());
}

// With no definition block the table's own fields are kept and the records are added after those
// already there. The names line is skipped, not taken as a record. A closed table cannot receive
// records, and a file like this does nothing to open it, so the load fails with the table's name
// in the message.
TEST_F(TableTextFile, FileWithoutDefinitionsAppendsToAnOpenTableAndFailsOnAClosedOne) {
    const std::string noDefinitions = "\"NOMBRE\",\"TIPO\",\r\n\"Trigo\",\"K\",\r\n\"Avena\",\"U\"\r\n";
    writeBytes(path, noDefinitions);
    auto table = openTable(RecordLayouts::product());
    appendProduct(*table, "Cebada");
    LoadTextFile(*table, path);
    EXPECT_THAT(columnValues(*table), ElementsAre("Cebada", "Trigo", "Avena"));

    TMemTable closed("TablaProductos");
    closed.addFields(RecordLayouts::product());
    EXPECT_EQ(loadError(path, closed),
              "TablaProductos: No se puede realizar esta operación en una fuente de datos cerrada");
}

TEST_F(TableTextFile, BinaryAndOtherTypesRoundTrip) {
    TMemTable table("T");
    table.addFields({{"DATOS", FieldType::Blob, 0, false},
                     {"HORA", FieldType::DateTime, 0, true},
                     {"N", FieldType::LargeInt, 0, false},
                     {"NOTA", FieldType::Memo, 0, false}});
    table.Open();
    // All 256 byte values go into the Blob, among them NUL, CR, LF, quotes and percent signs,
    // which would break the line if written raw. The integer does not fit in 32 bits, and the memo
    // has a NUL in the middle, which must not end the text.
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    table.Append();
    table.FieldByName("DATOS").SetAsString(FileText::fromBytes(bytes));
    table.FieldByName("HORA").SetAsString("05/03/2001 10:20:30");
    table.FieldByName("N").SetAsString("-9000000000");
    table.FieldByName("NOTA").SetAsString(FileText::fromBytes(std::string(300, 'm') + '\0' + "fin"));
    table.Post();
    SaveTextFile(table, path, keeper);
    // The required mark travels as REQ after the width, and must be read back for the definitions
    // compared below to be equal.
    EXPECT_NE(readBytes(path).find("\"HORA=DateTime,0,\"\"HORA\"\",\"\"\"\",10,REQ\""), std::string::npos);

    TMemTable loaded("L");
    LoadTextFile(loaded, path);
    EXPECT_EQ(loaded.FieldDefs(), table.FieldDefs());
    for (int f = 0; f < 4; ++f)
        EXPECT_EQ(loaded.valueAt(0, f).text, table.valueAt(0, f).text) << f;
    EXPECT_EQ(loaded.textAt(0, 0).bytes(), bytes);
    EXPECT_EQ(loaded.valueAt(0, 2).integer, -9000000000LL);
}

// A field of an unusual type must keep both its definition and its values through a load and a
// save, so the whole files are compared. The incomplete mark is checked first: a table that
// stopped halfway would save fewer records and hide the real cause.
TEST_F(TableTextFile, FilesOfOtherLayoutsSaveBackTheBytesTheyWereLoadedFrom) {
    using foreign_files::movementsWithDefinition;
    const std::pair<const char*, std::string> cases[] = {
        {"the program's layout", movementHeader + foreign_files::movementRecords},
        {"DESC=Blob", movementsWithDefinition("DESC=String,40", "DESC=Blob,0")},
        {"TIPO=Bytes", movementsWithDefinition("TIPO=String,2", "TIPO=Bytes,2")},
        {"PRECIOTOT=Integer", movementsWithDefinition("PRECIOTOT=Float", "PRECIOTOT=Integer")},
        {"DESC=Memo", movementsWithDefinition("DESC=String,40", "DESC=Memo,0")},
        {"FECHA=DateTime", movementsWithDefinition("FECHA=Date", "FECHA=DateTime")},
        {"VENDIDO=Currency", movementsWithDefinition("VENDIDO=Float", "VENDIDO=Currency")},
    };
    for (const auto& [name, bytes] : cases) {
        writeBytes(path, bytes);
        TMemTable table("T");
        LoadTextFile(table, path);
        ASSERT_FALSE(table.loadIncomplete()) << name;
        const std::string saved = folder.file("saved.DATA");
        SaveTextFile(table, saved, keeper);
        EXPECT_EQ(readBytes(saved), bytes) << name;
    }
}

TEST_F(TableTextFile, RecordsOfAWideTableKeepTheirValuesWhereverTheNullsAre) {
    // Every third field is a Float and the rest are Strings, so both kinds are met when values are
    // set and when they are skipped.
    TMemTable table("T");
    for (int i = 0; i < 300; ++i) {
        std::string name = "F";
        name += std::to_string(i); // not "F" + ...: GCC 12 misreads that as an overlapping copy
        table.addField({name, i % 3 == 0 ? FieldType::Float : FieldType::String, 8, false});
    }
    table.Open();
    // The records cover no value at all, the first field, its neighbour, both ends, the middle and
    // the last two. The empty record still has to come back as a record, and a value after a long
    // run of NULLs must not slip to another column: each field holds its own index as text, so a
    // shift shows.
    const std::vector<std::vector<int>> filled = {{}, {0}, {1}, {0, 299}, {150}, {298, 299}};
    for (const auto& fields : filled) {
        table.Append();
        for (int f : fields)
            table.Fields(f).SetAsString(FileText::fromBytes(std::to_string(f)));
        table.Post();
    }
    SaveTextFile(table, path, keeper);
    TMemTable loaded("L");
    LoadTextFile(loaded, path);
    ASSERT_EQ(loaded.RecordCount(), static_cast<int>(filled.size()));
    for (int r = 0; r < loaded.RecordCount(); ++r)
        for (int f = 0; f < 300; ++f) {
            const auto& fields = filled[static_cast<std::size_t>(r)];
            const bool set = std::find(fields.begin(), fields.end(), f) != fields.end();
            EXPECT_EQ(loaded.textAt(r, f).bytes(), set ? std::to_string(f) : "") << r << " " << f;
            EXPECT_EQ(loaded.valueAt(r, f).isNull, !set) << r << " " << f;
        }
    const std::string saved = folder.file("saved.DATA");
    SaveTextFile(loaded, saved, keeper);
    EXPECT_EQ(readBytes(saved), readBytes(path));
}

// The items after the size are label, mask, width and then the flags for required, read-only and
// hidden. The file has no version line, which the load accepts, and the mask keeps its trailing
// space because it is quoted.
TEST_F(TableTextFile, DefinitionFlagsLabelsAndWidthsAreRead) {
    writeBytes(path, "\"@@TABLEDEF START@@\"\r\n"
                     "\"A=String,5,\"\"Etiqueta\"\",\"\"!99;1; \"\",12,REQ,RO,INV\"\r\n"
                     "\"@@TABLEDEF END@@\"\r\n\"Etiqueta\",\r\n\"abcdefgh\"\r\n");
    TMemTable table("T");
    LoadTextFile(table, path);
    const TField& field = table.Fields(0);
    EXPECT_EQ(field.DisplayName(), "Etiqueta");
    EXPECT_EQ(field.EditMask(), "!99;1; ");
    EXPECT_EQ(field.DisplayWidth(), 12);
    EXPECT_TRUE(field.ReadOnly());
    EXPECT_FALSE(field.Visible());
    EXPECT_TRUE(field.Def().required);
    EXPECT_EQ(table.valueAt(0, 0).text, "abcde"); // read-only fields still load, cut to size
}

// A negative recordsKept marks a failure inside the definitions, before the table is open. Zero or
// more is the number of records loaded before the failing one, which is itself not kept.
struct BadFile {
    const char* what;
    std::string body;
    std::string message;
    int recordsKept;
};

// Type names are compared with their case, so "string" is refused. The missing items are reported
// by zero-based index: three items fail at 3, where the width would follow the mask, and an empty
// definition at 0. In the last case the comma is inside the quotes, so "5,5" arrives as one value
// and is refused as a number.
TEST_F(TableTextFile, MalformedFilesGiveTheProgramErrors) {
    const std::string defStart = "\"@@FILE VERSION@@\",\"200\"\r\n\"@@TABLEDEF START@@\"\r\n";
    const std::string good = "\"05/03/2001\",\"I\",\"Trigo\",\"1500\",\"200\",\"0\",\"2400\",\r\n";
    const BadFile cases[] = {
        {"lower-case type", defStart + "\"A=string,2,\"\"A\"\",\"\"\"\",2\"\r\n",
         R"(Unknown field type (string) in CSV file. (A=string,2,"A","",2))", -1},
        {"refused type", defStart + "\"A=Cursor,0,\"\"A\"\",\"\"\"\",10\"\r\n",
         R"(Unknown field type (Cursor) in CSV file. (A=Cursor,0,"A","",10))", -1},
        {"size not a number", defStart + "\"A=String,dos,\"\"A\"\",\"\"\"\",2\"\r\n",
         "'dos' no es un valor entero válido", -1},
        {"width not a number", defStart + "\"A=String,2,\"\"A\"\",\"\"\"\",x1\"\r\n",
         "'x1' no es un valor entero válido", -1},
        {"three items", defStart + "\"A=String,2,\"\"A\"\"\"\r\n", "Indice de lista fuera de rango (3)", -1},
        {"no items", defStart + "\"A=\"\r\n", "Indice de lista fuera de rango (0)", -1},
        {"impossible date", movementHeader + good + "\"31/02/2024\",\"G\",\"x\",\"0\",\"0\",\"0\",\"5\"\r\n",
         "'31/02/2024' no es una fecha válida", 1},
        {"day zero", movementHeader + "\"00/01/2000\",\"G\",\"x\",\"0\",\"0\",\"0\",\"5\"\r\n",
         "'00/01/2000' no es una fecha válida", 0},
        {"not a number",
         movementHeader + good + good + "\"05/03/2001\",\"G\",\"x\",\"0\",\"0\",\"0\",\"5,5\"\r\n",
         "'5,5' no es un valor de coma flotante válido para el campo 'PRECIOTOT'", 2},
    };
    for (const auto& c : cases) {
        writeBytes(path, c.body);
        TMemTable table("T");
        EXPECT_EQ(loadError(path, table), c.message) << c.what;
        EXPECT_TRUE(table.loadIncomplete()) << c.what;
        // The two groups differ in what stays usable. A failure in the definitions leaves the
        // table closed, whereas a bad record leaves it open with the earlier records, marked
        // incomplete in both cases.
        if (c.recordsKept < 0) {
            EXPECT_FALSE(table.Active()) << c.what; // stopped inside the definitions
        } else {
            EXPECT_TRUE(table.Active()) << c.what;
            EXPECT_EQ(table.RecordCount(), c.recordsKept) << c.what;
        }
    }
}

// Definitions are applied one by one, so field A is already in the table when B is refused. Code
// that handles the error must expect a closed table with part of its fields.
TEST_F(TableTextFile, FailureInsideDefinitionsKeepsTheFieldsDefinedSoFar) {
    writeBytes(path,
               "\"@@TABLEDEF "
               "START@@\"\r\n\"A=String,2,\"\"A\"\",\"\"\"\",2\"\r\n\"B=Bogus,0,\"\"B\"\",\"\"\"\",10\"\r\n");
    TMemTable table("T");
    EXPECT_THROW(LoadTextFile(table, path), EMemTableError);
    EXPECT_FALSE(table.Active());
    ASSERT_EQ(table.FieldCount(), 1);
    EXPECT_EQ(table.Fields(0).FieldName(), "A");
}

// The same table goes through a missing file, a bad date and a good file. The mark left by the
// second load must be gone after the third, or the table would stay marked although its content is
// whole.
TEST_F(TableTextFile, MissingFileCannotBeOpenedAndAWholeLoadClearsTheIncompleteMark) {
    TMemTable table("T");
    EXPECT_EQ(loadError(folder.file("nada.DATA"), table),
              "No se puede abrir el archivo " + folder.file("nada.DATA"));
    writeBytes(path, movementHeader + "\"xx\",\r\n");
    EXPECT_NE(loadError(path, table), "(loaded)");
    EXPECT_TRUE(table.loadIncomplete());
    writeBytes(path, workedExample);
    LoadTextFile(table, path);
    EXPECT_FALSE(table.loadIncomplete());
}

// With no fields there is no comma to drop at the end, so the save must not remove a byte blindly.
// The header is 70 bytes long and ends in an empty names line; whatever CR LF pairs follow keep
// the total even, and a single lost byte would make it odd.
TEST_F(TableTextFile, ATableWithoutFieldsSavesItsHeaderWhole) {
    writeBytes(path, "\"@@TABLEDEF START@@\"\r\n\"@@TABLEDEF END@@\"\r\n\r\n\"a\"\r\n\"b\"\r\n");
    TMemTable table("T");
    LoadTextFile(table, path);
    EXPECT_EQ(table.FieldCount(), 0);
    const std::string header =
        "\"@@FILE VERSION@@\",\"200\"\r\n\"@@TABLEDEF START@@\"\r\n\"@@TABLEDEF END@@\"\r\n\r\n";
    SaveTextFile(table, path, keeper);
    const std::string bytes = readBytes(path);
    EXPECT_EQ(bytes.substr(0, header.size()), header);
    EXPECT_EQ(bytes.size() % 2, 0u); // nothing cut from a line end
}

TEST_F(TableTextFile, LinesOfAnyLengthAreRead) {
    std::string bytes = "\"@@TABLEDEF START@@\"\r\n\"M=Memo,0,\"\"M\"\",\"\"\"\",10\"\r\n\"@@TABLEDEF "
                        "END@@\"\r\n\"M\",\r\n\"";
    // The value is far longer than the 8192-byte boundary tried above and has no line end after
    // it. Memo with size 0 sets no limit, so all three million characters must arrive, unlike a
    // String, which is cut to its size.
    const std::string big(3'000'000, 'q');
    bytes += big + "\"";
    writeBytes(path, bytes);
    TMemTable table("T");
    LoadTextFile(table, path);
    EXPECT_EQ(table.valueAt(0, 0).text, big);
}

} // namespace
