/*
 * Runs zalvo-cli commands in a data folder to check how earlier versions of a file are kept in
 * copias, listed and restored. A test reads a file's bytes before a command replaces them, runs
 * the command through cli, then looks for those bytes in copias or back in the data file.
 * CliCopies supplies the list of copies, and CliSixSaves builds on it with five copies already in
 * place. A refused command ends with status 1 and leaves the data file as it was, while a save
 * whose copy fails still ends with status 0 and a warning.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>

#include "CliFolderTest.h"

namespace fs = std::filesystem;

namespace {

class CliCopies : public CliFolderTest {
protected:
    // Sorted because directory_iterator gives no order; the names carry a date and time, so older
    // stamps come first. Being a fresh read of the disk, each call shows the folder as the last
    // command left it, and lists taken before and after a command can be compared whole.
    std::vector<std::string> copies() const {
        std::vector<std::string> names;
        // False for a missing folder, and for a plain file named copias, so both give an empty
        // list; directory_iterator would throw on either.
        if (fs::is_directory(folder / "copias"))
            for (const auto& entry : fs::directory_iterator(folder / "copias"))
                if (!entry.path().filename().string().starts_with('.')) // the keeper's own notes
                    names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

} // namespace

// A save copies the version it is about to replace, so n saves leave n - 1 copies: none after the
// first, one after the second.
TEST_F(CliCopies, EverySaveOfACommandKeepsTheVersionItReplaces) {
    ASSERT_EQ(cli({"gasto", "01/02/2026", "Abono", "30"}).status, 0);
    EXPECT_TRUE(copies().empty()); // the first save replaced nothing
    // Read now, since the next save replaces these bytes and only the copy will still hold them.
    const std::string first = file("Movimientos.DATA");
    const auto second = cli({"gasto", "02/02/2026", "Gasóleo", "12,5"});
    ASSERT_EQ(second.status, 0) << second.err;
    // A copy that was kept is silent; text here would be the warning of a failed one.
    EXPECT_EQ(second.err, "");
    const auto names = copies();
    // Fatal, since names[0] below does not exist in an empty list.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].starts_with("Movimientos-")) << names[0];
    EXPECT_EQ(file("copias/" + names[0]), first);
}

// The entry matters more than its copy: with copias unusable the command still saves, ends with
// status 0 and tells the user on stderr that the previous version was lost.
TEST_F(CliCopies, ACopyThatCannotBeKeptIsAWarningAndTheEntryIsSaved) {
    ASSERT_EQ(cli({"gasto", "01/02/2026", "Abono", "30"}).status, 0);
    // A plain file takes the folder's name. The first save made no copy, so the name is still free
    // here.
    write("copias", "no soy una carpeta");
    const auto result = cli({"gasto", "02/02/2026", "Gasóleo", "12,5"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err,
              "zalvo-cli: aviso: No se ha podido guardar una copia de Movimientos.DATA en la carpeta "
              "copias (hay un archivo con ese nombre en lugar de una carpeta). Los datos sí se han "
              "guardado, pero sin copia de la versión anterior.\n");
    // The argument was UTF-8, but the data file holds Windows-1252, where ó is the single byte F3;
    // searching for the UTF-8 text would find nothing.
    EXPECT_NE(file("Movimientos.DATA").find("Gas\xF3leo"), std::string::npos);
    // The file in the way is neither removed nor written over to make room for the folder.
    EXPECT_EQ(file("copias"), "no soy una carpeta");
}

namespace {

// The copy a restore says it kept of the version it replaced.
std::string keptCopyOf(const std::string& out) {
    // Takes the text between the marker and the next comma: "guardado como copias/A.DATA, ..."
    // gives "A.DATA". Without the marker the result is empty, which callers see as a failed check.
    // Without a comma, end is npos and substr stops at the end of the text, so the whole rest is
    // returned.
    const std::string marker = "guardado como copias/";
    const auto start = out.find(marker);
    if (start == std::string::npos)
        return {};
    const auto end = out.find(',', start);
    return out.substr(start + marker.size(), end - start - marker.size());
}

} // namespace

// Restoring is itself a save: it keeps the version it replaces and names that copy in its output,
// so a restore can be undone with the name it printed.
TEST_F(CliCopies, ARestoreUndoneByRestoringTheCopyItMadeGivesBackTheOriginalBytes) {
    ASSERT_EQ(cli({"gasto", "01/02/2026", "Abono", "30"}).status, 0);
    const std::string first = file("Movimientos.DATA");
    ASSERT_EQ(cli({"gasto", "02/02/2026", "Gasóleo", "12,5"}).status, 0);
    ASSERT_EQ(cli({"gasto", "03/02/2026", "Semillas", "7"}).status, 0);
    const std::string latest = file("Movimientos.DATA");
    const auto names = copies();
    ASSERT_EQ(names.size(), 2u);
    // Chosen by content instead of by position: of the two copies, one holds the file after one
    // expense and the other after two, and the test needs the first.
    const std::string oldest = file("copias/" + names[0]) == first ? names[0] : names[1];

    const auto restored = cli({"restaurar", oldest});
    ASSERT_EQ(restored.status, 0) << restored.err;
    EXPECT_EQ(file("Movimientos.DATA"), first);
    const std::string made = keptCopyOf(restored.out);
    ASSERT_FALSE(made.empty()) << restored.out;
    // The version with three expenses existed only in the data file until now, so the restore must
    // have copied it before writing over it.
    EXPECT_EQ(file("copias/" + made), latest);

    // Back again, this time naming the copy by its path.
    const auto undone = cli({"restaurar", "copias/" + made});
    ASSERT_EQ(undone.status, 0) << undone.err;
    EXPECT_EQ(file("Movimientos.DATA"), latest);
    // Two copies from the three saves and one from each of the two restores.
    EXPECT_EQ(copies().size(), 4u);
}

// Productos.DATA is saved once and so has no copy; Movimientos.DATA is saved three times and has
// copies with 1 and 2 records. The difference column is the copy's records less those of the file
// now: 2 - 3 = -1 and 1 - 3 = -2.
TEST_F(CliCopies, TheListShowsEachCopyWithItsRecordsAgainstTheFileNow) {
    ASSERT_EQ(cli({"producto", "Trigo", "K"}).status, 0);
    ASSERT_EQ(cli({"gasto", "01/02/2026", "Abono", "30"}).status, 0);
    ASSERT_EQ(cli({"gasto", "02/02/2026", "Gasóleo", "12,5"}).status, 0);
    ASSERT_EQ(cli({"gasto", "03/02/2026", "Semillas", "7"}).status, 0);
    // 15 bytes that are no table, under a valid copy name. The row must still show its date, taken
    // from the name, and its size, with "dañada" in place of the counts.
    write("copias/Movimientos-2026-01-01T08-00-00.DATA", "no es una tabla");
    const auto listed = cli({"copias"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    // Newest first: the copy with 2 movements, then 1, then the damaged one (the oldest by its name).
    const std::regex rows("Copias de Movimientos.DATA \\(ahora 3 registros\\):\n"
                          "Copia +Fecha +Bytes +Registros +Diferencia\n"
                          "Movimientos-[-0-9T]+-n2-2reg-[0-9]+b\\.DATA +[0-9/]+ [0-9:]+ +[0-9]+ +2 +-1\n"
                          "Movimientos-[-0-9T]+-n1-1reg-[0-9]+b\\.DATA +[0-9/]+ [0-9:]+ +[0-9]+ +1 +-2\n"
                          "Movimientos-2026-01-01T08-00-00\\.DATA +01/01/2026 08:00:00 +15 +dañada\n"
                          "\n"
                          "Copias de Productos.DATA \\(ahora 1 registro\\):\n"
                          "  ninguna\n"
                          "\n"
                          "Copias de Titular.DATA \\(ahora 0 registros\\):\n"
                          "  ninguna\n"
                          "\n"
                          "Copias de Fiscal.DATA \\(ahora 0 registros\\):\n"
                          "  ninguna\n");
    // regex_match needs the whole output to fit, so an extra row, a missing table or another order
    // fails the test.
    EXPECT_TRUE(std::regex_match(listed.out, rows)) << listed.out;
    const auto one = cli({"copias", "Productos.DATA"});
    EXPECT_EQ(one.out, "Copias de Productos.DATA (ahora 1 registro):\n  ninguna\n");
    // A name outside the listed data files is a usage error, status 2, and not an empty list.
    EXPECT_EQ(cli({"copias", "movtemp.DATA"}).status, 2);
}

// Each case breaks one condition for a restore: the form of the name, the folder, the existence of
// the copy, its contents, its fields or its being a regular file.
TEST_F(CliCopies, OnlyWholeCopiesOfTheRightFileFromTheCopiesFolderAreRestored) {
    ASSERT_EQ(cli({"gasto", "01/02/2026", "Abono", "30"}).status, 0);
    ASSERT_EQ(cli({"gasto", "02/02/2026", "Gasóleo", "12,5"}).status, 0);
    const std::string now = file("Movimientos.DATA");
    // Two saves leave exactly one copy, so index 0 exists and is that one.
    const std::string good = copies()[0];
    // The right fields but a date that does not exist, so the table opens and then cannot be read
    // to its end.
    write("copias/Movimientos-2026-01-01T08-00-00.DATA",
          movementFile({R"("31/02/2026","G","Abono","0","0","0","30")"}));
    // A sound table of products under a name of Movimientos: the name alone must not be enough,
    // since restoring it would put a catalogue in place of the movements.
    write("copias/Movimientos-2026-01-01T09-00-00.DATA", data_file_headers::products + "\"Trigo\",\"K\"\r\n");
    fs::create_directory(folder / "otra");
    // The same bytes and name as the good copy, so only its folder can be the reason for the
    // refusal.
    write("otra/" + good, file("copias/" + good));
    // The target is made absolute because a relative one would be looked up from copias, where the
    // link lives. It leads to a good copy, so the refusal rests on its being a link.
    fs::create_symlink(fs::absolute(folder / "otra" / good),
                       folder / "copias" / "Movimientos-2026-01-01T10-00-00.DATA");
    // The message is a fragment looked for anywhere in stderr, not the full text.
    struct Case {
        std::string name;
        std::string message;
    } cases[] = {
        {"Movimientos.DATA", "no es el nombre de una copia"},
        {"../Movimientos.DATA", "no es el nombre de una copia"},
        {"otra/" + good, "solo se restauran copias de la carpeta copias"},
        {(folder / "otra" / good).string(), "solo se restauran copias de la carpeta copias"},
        {"Movimientos-2020-01-01T00-00-00.DATA", "no existe en la carpeta copias"},
        {"Movimientos-2026-01-01T08-00-00.DATA", "no se puede leer entera"},
        {"Movimientos-2026-01-01T09-00-00.DATA", "sus campos no son los de Movimientos.DATA"},
        {"Movimientos-2026-01-01T10-00-00.DATA", "no es un archivo normal"},
    };
    // The list of copies is compared too: a refused restore must stop before it keeps a copy of
    // the current file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = copies();
        const auto result = cli({"restaurar", c.name});
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(file("Movimientos.DATA"), now);
        EXPECT_EQ(copies(), before);
    }
}

namespace {

// The issue's starting point: six expenses, so five copies in copias/.
class CliSixSaves : public CliCopies {
protected:
    // The base SetUp goes first because the commands need its folder. Expense i is dated i
    // January, described "Gi" and costs i, so the versions all differ and copy k in order of
    // saving holds k movements. A fatal failure here keeps the test body from running on a wrong
    // start.
    void SetUp() override {
        CliCopies::SetUp();
        for (int i = 1; i <= 6; ++i) {
            const std::string amount = std::to_string(i);
            ASSERT_EQ(cli({"gasto", dayOf(i, 1), std::string("G").append(amount), amount}).status, 0);
        }
        ASSERT_EQ(copies().size(), 5u);
    }

    // "DD/MM/2024".
    static std::string dayOf(int day, int month) {
        // Room for the ten characters and the final zero. The day is not checked against the
        // month, so dayOf(31, 2) would give a date the commands refuse; callers with long loops
        // keep to i % 28 + 1, which runs from 1 to 28.
        char text[16];
        std::snprintf(text, sizeof text, "%02d/%02d/2024", day, month);
        return text;
    }

    // Names with their bytes, so that a copy rewritten under its old name shows up as well as one
    // removed.
    std::map<std::string, std::string> copyBytes() const {
        std::map<std::string, std::string> bytes;
        for (const std::string& name : copies())
            bytes[name] = file("copias/" + name);
        return bytes;
    }

    // A movement file of `count` records, far larger than the six-expense one.
    static std::string largeFile(int count) {
        std::vector<std::string> lines;
        lines.reserve(count);
        // Record i is described "Gasto grande i" and costs i + 1, so the amounts run from 1 to
        // count.
        for (int i = 0; i < count; ++i)
            lines.push_back(R"("05/03/2024","G","Gasto grande )" + std::to_string(i) + R"(","0","0","0",")" +
                            std::to_string(i + 1) + "\"");
        return movementFile(lines);
    }
};

} // namespace

// A file emptied from outside is still a version to replace: the next save copies its 0 bytes and
// must not drop an earlier copy to do so.
TEST_F(CliSixSaves, AnEmptiedFileTakesNoGoodCopyWithIt) {
    const auto before = copyBytes();
    write("Movimientos.DATA", "");
    const auto saved = cli({"gasto", "07/01/2024", "X", "1"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    const auto after = copyBytes();
    for (const auto& [name, bytes] : before) {
        // Fatal, because at() on the next line would throw for a missing name.
        ASSERT_TRUE(after.count(name)) << name << " was removed";
        EXPECT_EQ(after.at(name), bytes) << name;
    }
    // The five earlier copies and the empty version, six in all.
    ASSERT_EQ(after.size(), before.size() + 1);
    const auto listed = cli({"copias", "Movimientos.DATA"});
    EXPECT_NE(listed.out.find(" 0  "), std::string::npos) << listed.out; // the empty version, 0 bytes
    EXPECT_NE(listed.out.find("dañada"), std::string::npos) << listed.out;
}

// The version replaced by a restore gets a name of its own ending, and neither it nor the large
// version's own copy may be dropped by the saves that follow.
TEST_F(CliSixSaves, TheVersionARestoreReplacedOutlivesTheNextSaves) {
    const std::string small = copies().front(); // one movement
    const std::string large = largeFile(300);
    write("Movimientos.DATA", large);
    ASSERT_EQ(cli({"gasto", "07/01/2024", "X", "1"}).status, 0); // keeps the large version as a copy
    // 301 records: the 300 written by hand and the one just entered. The restore replaces this
    // version, so its marked copy must equal these bytes.
    const std::string largeWithX = file("Movimientos.DATA");

    const auto restored = cli({"restaurar", small});
    ASSERT_EQ(restored.status, 0) << restored.err;
    const std::string marked = keptCopyOf(restored.out);
    EXPECT_TRUE(marked.ends_with("-antes-de-restaurar.DATA")) << restored.out;
    EXPECT_EQ(file("copias/" + marked), largeWithX);

    // Three more saves, each adding a copy and so a chance for older ones to be dropped.
    for (int i = 1; i <= 3; ++i)
        ASSERT_EQ(cli({"gasto", dayOf(i, 2), "Y", "1"}).status, 0);
    const auto names = copies();
    EXPECT_TRUE(std::count(names.begin(), names.end(), marked)) << "the restore's copy was removed";
    EXPECT_EQ(file("copias/" + marked), largeWithX);
    // Searched by content, since the name of the copy made by the save after the large write was
    // not noted.
    const bool largeKept = std::any_of(
        names.begin(), names.end(), [&](const std::string& name) { return file("copias/" + name) == large; });
    EXPECT_TRUE(largeKept) << "the large version's own copy was removed";
    // Listed as any copy, and restorable back.
    const auto listed = cli({"copias", "Movimientos.DATA"});
    EXPECT_NE(listed.out.find(marked + " "), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find(" 301 "), std::string::npos) << listed.out;
    const auto back = cli({"restaurar", marked});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(file("Movimientos.DATA"), largeWithX);
}

// A save over a cut file would make the loss final, so it is refused before anything is copied or
// written. Restoring over a cut file is allowed, being the way to mend it.
TEST_F(CliSixSaves, ACutFileIsNeverSavedOverAndACutCopyNeverRestored) {
    const std::string whole = file("Movimientos.DATA");
    // The last line, "06/01/2024","G","G6","0","0","0","6" with its CR LF, has 39 bytes; 19
    // remain, ending in "G with the quote still open.
    const std::string cut = whole.substr(0, whole.size() - 20); // inside the last record
    write("Movimientos.DATA", cut);

    const auto checked = cli({"verificar", "Movimientos.DATA"});
    EXPECT_EQ(checked.status, 1);
    EXPECT_EQ(checked.err,
              "Movimientos.DATA: está cortado: su última línea termina a medias, sin fin de línea; "
              "no se guardará nada sobre él\n");

    const auto before = copies();
    const auto refused = cli({"gasto", "07/01/2024", "X", "1"});
    EXPECT_EQ(refused.status, 1);
    for (const char* part : {"Movimientos.DATA está cortado", "No se ha guardado nada", "zalvo-copias",
                             "zalvo-cli restaurar", "una copia puede no tener los últimos movimientos"})
        EXPECT_NE(refused.err.find(part), std::string::npos) << part << " in " << refused.err;
    EXPECT_EQ(file("Movimientos.DATA"), cut);
    EXPECT_EQ(copies(), before);

    // The catalogue is held to the same rule.
    ASSERT_EQ(cli({"producto", "Trigo", "K"}).status, 0);
    const std::string catalogue = file("Productos.DATA");
    // Takes off the closing quote and the CR LF, leaving the unit's quote open.
    write("Productos.DATA", catalogue.substr(0, catalogue.size() - 3)); // "Trigo","K
    EXPECT_EQ(cli({"producto", "Cebada", "K"}).status, 1);
    EXPECT_EQ(cli({"verificar", "Productos.DATA"}).status, 1);

    // A cut copy is listed as such and not restored.
    write("copias/Movimientos-2024-01-01T08-00-00.DATA", cut);
    const auto listed = cli({"copias", "Movimientos.DATA"});
    EXPECT_TRUE(std::regex_search(listed.out, std::regex("Movimientos-2024-01-01T08-00-00\\.DATA +01/01/2024 "
                                                         "08:00:00 +[0-9]+ +cortada\n")))
        << listed.out;
    const auto restored = cli({"restaurar", "Movimientos-2024-01-01T08-00-00.DATA"});
    EXPECT_EQ(restored.status, 1);
    EXPECT_NE(restored.err.find("está cortada"), std::string::npos) << restored.err;
    EXPECT_EQ(file("Movimientos.DATA"), cut);

    // A good copy mends it; the last record without its CR LF, as an editor may leave it, is no cut.
    ASSERT_EQ(cli({"restaurar", before.back()}).status, 0);
    // Drops only the CR LF: the last value keeps its closing quote, so the record is complete and
    // both the check and the save accept it.
    write("Movimientos.DATA", whole.substr(0, whole.size() - 2));
    EXPECT_EQ(cli({"verificar", "Movimientos.DATA"}).status, 0);
    const auto saved = cli({"gasto", "07/01/2024", "X", "1"});
    EXPECT_EQ(saved.status, 0) << saved.err;
}

// Copies must not be written or read through a link, as the folder behind it may hold those of
// another data folder.
TEST_F(CliSixSaves, ACopiesFolderThatIsALinkGetsNoCopies) {
    fs::create_directories(folder / "otra" / "copias");
    const std::string theirs = "Movimientos-2020-01-01T00-00-00.DATA";
    // The first copy is renamed to the 2020 name, so the later restore asks for a file that does
    // exist behind the link.
    for (const std::string& name : copies())
        fs::copy_file(folder / "copias" / name,
                      folder / "otra" / "copias" / (name == copies().front() ? theirs : name));
    // The real folder must go first, or the link could not take its name.
    fs::remove_all(folder / "copias");
    fs::create_directory_symlink("otra/copias", folder / "copias");
    const auto othersBefore = fs::directory_iterator(folder / "otra" / "copias");
    // Counted on the target itself and without copies(), which hides names starting with a dot; a
    // hidden file written through the link would count too.
    const std::size_t count = std::distance(othersBefore, fs::directory_iterator());

    const auto saved = cli({"gasto", "07/01/2024", "X", "1"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_NE(saved.err.find("es un enlace simbólico y no una carpeta propia"), std::string::npos)
        << saved.err;
    EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(folder / "otra" / "copias"),
                                                     fs::directory_iterator())),
              count);
    const auto restored = cli({"restaurar", theirs});
    EXPECT_EQ(restored.status, 1);
    EXPECT_NE(restored.err.find("enlace simbólico"), std::string::npos) << restored.err;

    // remove takes away the link and not the folder it leads to.
    fs::remove(folder / "copias");
    fs::create_directory_symlink("ninguna", folder / "copias");
    const auto dangling = cli({"gasto", "08/01/2024", "X", "1"});
    ASSERT_EQ(dangling.status, 0) << dangling.err;
    EXPECT_NE(dangling.err.find("es un enlace simbólico roto"), std::string::npos) << dangling.err;
    // Making the missing target through the broken link would count as following it.
    EXPECT_FALSE(fs::exists(folder / "ninguna"));
}

// A file emptied by hand, then a busy day of saves that never grows it back to its size: the largest
// version stays.
TEST_F(CliSixSaves, AnEmptiedFileThenABusyDayKeepsTheLargestVersion) {
    // Expenses 7 to 50 bring the file to 50 records. Its newest copy then holds 49, since the
    // version with 50 is emptied by hand before a save could copy it.
    for (int i = 7; i <= 50; ++i)
        ASSERT_EQ(cli({"gasto", dayOf(i % 28 + 1, 2), "G", "1"}).status, 0);
    write("Movimientos.DATA", "");
    // From an empty file these saves reach 40 records at most, below the 49 of the largest copy.
    for (int i = 1; i <= 40; ++i)
        ASSERT_EQ(
            cli({"gasto", dayOf(i % 28 + 1, 3), std::string("G").append(std::to_string(i)), "1"}).status, 0);
    const auto listed = cli({"copias", "Movimientos.DATA"});
    EXPECT_NE(listed.out.find(" 49 "), std::string::npos) << listed.out; // the copy before the emptying
}

// Copies named for 2030 by hand (the old names, as a clock far ahead would have made them), and an empty
// one named as a restore's, never push the real copies out.
TEST_F(CliSixSaves, NamesFromTheFutureNeverPushRealCopiesOut) {
    // Noted before the false names are added, so the last loop checks only the five copies that
    // real saves made.
    const auto real = copies();
    // n = 0 gives the bare name and 1 to 19 add a suffix, twenty files in all, dated later than
    // any copy of the test's own records.
    for (int n = 0; n < 20; ++n) {
        std::string name = "copias/Movimientos-2030-01-01T00-00-00";
        if (n > 0)
            name.append("-").append(std::to_string(n));
        write(name.append(".DATA"), file("Movimientos.DATA"));
    }
    write("copias/Movimientos-2030-01-01T00-00-00-antes-de-restaurar.DATA", "");
    for (int i = 1; i <= 3; ++i)
        ASSERT_EQ(cli({"gasto", dayOf(i, 2), "Y", "1"}).status, 0);
    const auto left = copies();
    for (const std::string& name : real)
        EXPECT_TRUE(std::count(left.begin(), left.end(), name)) << name << " was removed";
}
