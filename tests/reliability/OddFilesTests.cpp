// Hostile and careless files around the data: links, FIFOs, folders and devices where a file is expected,
// odd lock files, folder names that are not UTF-8, and the temporary files of writers still at work.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ChildProcess.h"

namespace fs = std::filesystem;

namespace {

// The escape \xF3 ends at the l, which is no hex digit, so it is one byte for ó, where the command
// line in gasto carries the two UTF-8 bytes C3 B3. A search for this text matches only if the
// entry was converted on its way to the file.
const std::string gastoRecord = "\"15/12/2026\",\"G\",\"Gas\xF3leo\""; // stored in Windows-1252
const std::vector<std::string> gasto = {"gasto", "15/12/2026", "Gasóleo", "35,75"};

// GoogleTest builds a new fixture for each test, so each starts with its own folder and two
// healthy data files and can damage them freely. The movements member stays as the reference for
// byte-by-byte comparisons.
class OddFiles : public ::testing::Test {
protected:
    ScratchFolder folder;
    const std::string movements = movementFileWith({R"("01/01/2024","I","Trigo","10","0","0","8")"});

    void SetUp() override {
        writeBytes(folder.path() / "Movimientos.DATA", movements);
        writeBytes(folder.path() / "Productos.DATA", productFile);
    }
    fs::path at(const std::string& name) const { return folder.path() / name; }
};

// Puts each odd thing in the place of each data file in turn and runs four commands against it.
// Each must exit with 1, name the file and say what it is, and leave it the same kind of thing as
// before.
TEST_F(OddFiles, NonRegularDataFilesAreRefusedAtOnceAndLeftAsTheyAre) {
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain pointer. An ASSERT inside one returns
        // from the lambda only, so a failed mkfifo is reported but does not stop the test.
        void (*make)(const fs::path& path);
        const char* says;
    } const cases[] = {
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
         "es una tubería con nombre (FIFO)"},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, "es una carpeta"},
        {"link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "es un dispositivo"},
        {"link to itself", [](const fs::path& p) { fs::create_symlink(p.filename(), p); },
         "es un enlace simbólico que apunta a sí mismo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* dataFile : {"Movimientos.DATA", "Productos.DATA"}) {
            SCOPED_TRACE(dataFile);
            // The healthy file has to go first: mkfifo and create_symlink fail on a name that
            // exists.
            fs::remove(at(dataFile));
            c.make(at(dataFile));
            // symlink_status looks at the link itself. Following it would give the device's type,
            // or an error for the link to itself.
            const auto before = fs::symlink_status(at(dataFile)).type();
            const bool isMovements = std::string(dataFile) == "Movimientos.DATA";
            // The last command is picked to write the file under test: gasto for the movements,
            // producto for the catalogue. ingreso-producto runs for both and must name whichever
            // file is odd.
            const std::vector<std::vector<std::string>> commands = {
                {"verificar", dataFile},
                {"exportar", dataFile},
                {"ingreso-producto", "01/02/2024", "Trigo", "100"},
                isMovements ? gasto : std::vector<std::string>{"producto", "Avena", "K"},
            };
            for (const auto& args : commands) {
                SCOPED_TRACE(args[0]);
                // Opening a FIFO that has no writer blocks, and /dev/zero never comes to an end,
                // so a command that simply read the path would hang. Hence the run with a limit.
                const ChildResult result = runCliWithin(args, folder.path(), 20);
                EXPECT_EQ(result.status, 1) << result.err;
                EXPECT_NE(result.err.find(std::string(dataFile) + " " + c.says), std::string::npos)
                    << result.err;
                // This is how the text of a std::filesystem exception starts; the user must get
                // the program's own message instead.
                EXPECT_EQ(result.err.find("filesystem error"), std::string::npos) << result.err;
                EXPECT_EQ(fs::symlink_status(at(dataFile)).type(), before);
                EXPECT_TRUE(leftoverTempFiles(folder.path()).empty());
            }
            // Remove before writing: a write to the path would follow the link or block on the
            // FIFO. Both files are then restored, so the next round has only one odd file.
            fs::remove(at(dataFile));
            writeBytes(at("Movimientos.DATA"), movements);
            writeBytes(at("Productos.DATA"), productFile);
        }
    }
}

// Nobody holds the folder in these cases; what stands at the lock's name just cannot serve as a
// lock. The command must say so, exit with 1 and save nothing.
TEST_F(OddFiles, ALockFileThatIsNoLockFileIsReportedAsWhatItIs) {
    struct Case {
        const char* what;
        void (*make)(const fs::path& path);
        const char* says;
        // Null runs the command as the user running the tests.
        const char* runAs;
    } const cases[] = {
        {"folder", [](const fs::path& p) { fs::create_directory(p); },
         "El archivo de bloqueo {lock} es una carpeta, no un archivo de bloqueo de Zalvo", nullptr},
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
         "El archivo de bloqueo {lock} es una tubería con nombre (FIFO)", nullptr},
        // Only root can read a file without read permission, so the command runs as "nobody".
        {"unreadable",
         [](const fs::path& p) {
             // The content has the form of a real lock file (process number, program, host), so
             // the missing permission is the only odd thing about it.
             writeBytes(p, "1234\nzalvo\nhost\n");
             fs::permissions(p, fs::perms::none);
         },
         "No se puede leer el archivo de bloqueo {lock} (permiso denegado)", "65534"},
    };
    // Another user must be able to work in the folder and on both data files; otherwise the
    // refusal could come from them and not from the lock.
    fs::permissions(folder.path(), fs::perms::all);
    for (const fs::path& file : {at("Movimientos.DATA"), at("Productos.DATA")})
        fs::permissions(file, fs::perms::all);
    const fs::path lock = at(".zalvo.lock");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(lock);
        Environment extra;
        if (c.runAs)
            extra[runAsUser] = c.runAs;
        const ChildResult result = runCliWithin(gasto, folder.path(), 20, extra);
        std::string says = c.says;
        // The 6 is the length of "{lock}". canonical gives the path with links resolved and needs
        // the file to exist, so this has to come before the removal at the end of the loop.
        says.replace(says.find("{lock}"), 6, fs::canonical(lock).string());
        EXPECT_EQ(result.status, 1) << result.err;
        // Blaming another copy would send the user looking for a program to close when none is
        // running.
        EXPECT_EQ(result.err.find("en uso por otra copia"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(says), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("No se ha guardado nada."), std::string::npos) << result.err;
        EXPECT_EQ(readBytes(at("Movimientos.DATA")), movements);
        fs::remove(lock);
    }
}

TEST_F(OddFiles, AFolderWhoseNameIsNotUtf8Works) {
    // F1 starts a four-byte sequence in UTF-8 but E1 cannot continue it, and FF occurs nowhere in
    // UTF-8, so any strict conversion of this path fails or changes it.
    const fs::path odd = folder.path() / "granja-\xF1\xE1-\xFF";
    fs::create_directory(odd);
    writeBytes(odd / "Movimientos.DATA", movements);
    writeBytes(odd / "Productos.DATA", productFile);
    for (const auto& args : std::vector<std::vector<std::string>>{gasto, {"producto", "Avena", "K"}}) {
        SCOPED_TRACE(args[0]);
        const ChildResult result = runCli(args, odd);
        EXPECT_EQ(result.status, 0) << result.err;
    }
    EXPECT_NE(readBytes(odd / "Movimientos.DATA").find(gastoRecord), std::string::npos);
    EXPECT_NE(readBytes(odd / "Productos.DATA").find("\"Avena\""), std::string::npos);
    EXPECT_FALSE(fs::exists(odd / ".zalvo.lock"));
    EXPECT_TRUE(leftoverTempFiles(odd).empty());
}

// A report writes its extract beside a writer: the writer's clean-up must leave alone the temporary
// files of every process still at work, and remove only those whose writer is gone.
TEST_F(OddFiles, CleanUpRemovesOnlyTheTemporaryFilesOfWritersThatAreGone) {
    // Linux gives out process numbers below pid_max, so one above it belongs to no process: 32768
    // in the file gives 32769 here.
    const std::string deadPid = std::to_string(std::stoll(readBytes("/proc/sys/kernel/pid_max")) + 1);
    const std::string livePid = std::to_string(getpid());
    // Either sign of life keeps a file: a living process number in its name, or a lock held on it.
    // The unlocked file with livePid stays for its number, the locked one with deadPid for its
    // lock; a file with neither goes.
    struct Case {
        std::string name;
        bool lockedByItsWriter;
        bool kept;
    } const cases[] = {
        {".movtemp.DATA.zalvo-tmp-" + livePid + "-a1B2c3", true, true},  // a report writing its extract
        {".movtemp.DATA.zalvo-tmp-" + livePid + "-d4E5f6", false, true}, // the same, between close and rename
        {".movtemp.DATA.zalvo-tmp-" + deadPid + "-g7H8i9", true, true},  // a writer this process cannot see
        {".Movimientos.DATA.zalvo-tmp-" + deadPid + "-j1K2l3", false, false}, // killed mid-save
        {".Movimientos.DATA.zalvo-tmp-m4N5o6", false, false}, // killed, an earlier copy's name
        {".Productos.DATA.zalvo-tmp-p7Q8r9", true, true},     // an earlier name, but held
    };
    // An flock lasts while its open file does, so the descriptors are collected here and closed
    // only after the checks. Closing one earlier would make its file look abandoned.
    std::vector<int> held;
    for (const Case& c : cases) {
        writeBytes(at(c.name), "a medias");
        if (c.lockedByItsWriter) {
            held.push_back(open(at(c.name).c_str(), O_RDONLY));
            ASSERT_EQ(flock(held.back(), LOCK_EX | LOCK_NB), 0);
        }
    }
    const ChildResult result = runCli(gasto, folder.path());
    EXPECT_EQ(result.status, 0) << result.err;
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(at(c.name)), c.kept) << c.name;
    for (int fd : held)
        close(fd);
}

// An output (the report extract, a PDF, a PNG, a workbook) replaces nothing but itself.
TEST_F(OddFiles, ALinkAtAnOutputsNameIsReplacedNeverFollowed) {
    ScratchFolder elsewhere;
    writeBytes(elsewhere.path() / "ajeno.txt", "de otro");
    struct Case {
        const char* name;
        // A relative target is resolved from the link's own folder, so "Movimientos.DATA" means
        // the data file beside the link.
        fs::path target;
        std::vector<std::string> args;
    };
    const std::vector<std::string> workbook = {"exportar", "Movimientos.DATA", "--xlsx", "hoja.xlsx"};
    std::vector<Case> cases = {
        {"hoja.xlsx", "Movimientos.DATA", workbook},
        {"hoja.xlsx", elsewhere.path() / "ajeno.txt", workbook},
    };
#ifdef ZALVO_CLI_HAS_WINDOW_COMMANDS
    // The link is not always at the name given on the command line: movtemp.DATA and
    // informe.pdf.partial are planted while the command is asked for informe.pdf.
    cases.insert(
        cases.end(),
        {
            {"movtemp.DATA", "Movimientos.DATA", {"informe", "movimientos", "2024", "--pdf", "informe.pdf"}},
            {"movtemp.DATA",
             elsewhere.path() / "ajeno.txt",
             {"informe", "productos", "2024", "--pdf", "informe.pdf"}},
            {"informe.pdf", "Productos.DATA", {"informe", "movimientos", "2024", "--pdf", "informe.pdf"}},
            {"informe.pdf.partial",
             "Productos.DATA",
             {"informe", "movimientos", "2024", "--pdf", "informe.pdf"}},
            {"grafico.png", "Movimientos.DATA", {"grafico", "ingresos", "2020", "--png", "grafico.png"}},
        });
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_symlink(c.target, at(c.name));
        const ChildResult result = runCli(c.args, folder.path());
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(readBytes(at("Movimientos.DATA")), movements);
        EXPECT_EQ(readBytes(at("Productos.DATA")), productFile);
        EXPECT_EQ(readBytes(elsewhere.path() / "ajeno.txt"), "de otro");
        // In every case the last argument is the output's name, so the movtemp.DATA cases check
        // informe.pdf here.
        const std::string output = c.args.at(c.args.size() - 1);
        // Not following links matters: a link left in place would pass as regular if its target is
        // a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(at(output)))) << output;
        if (output == "hoja.xlsx") {
            EXPECT_EQ(readBytes(at(output)).substr(0, 2), "PK"); // a zip: the workbook itself
        }
        EXPECT_TRUE(leftoverTempFiles(folder.path()).empty());
        // A run may leave more than the one output, and create_symlink throws if the next case's
        // name is taken. Removing a name that does not exist does no harm.
        for (const char* name :
             {"movtemp.DATA", "informe.pdf", "informe.pdf.partial", "grafico.png", "hoja.xlsx"})
            fs::remove(at(name));
    }
}

// Tries each output option with names that lead to a data file by different spellings, or to
// something that is no regular file. Each must be refused with the reason, and everything in both
// folders must stay as it was.
TEST_F(OddFiles, AnOutputNamingADataFileADeviceAFolderOrAFifoIsRefused) {
    ScratchFolder elsewhere;
    const std::string real = readBytes(at("Productos.DATA"));
    writeBytes(elsewhere.path() / "catalogo.DATA", real);
    fs::remove(at("Productos.DATA"));
    // The catalogue now lives elsewhere under another name, so both the link and its target must
    // be recognised as Productos.DATA, which is the name the message uses.
    fs::create_symlink(elsewhere.path() / "catalogo.DATA", at("Productos.DATA"));
    // This folder is also needed by the "./carpeta/../Movimientos.DATA" case: the system resolves
    // each part of a path, so the folder must exist for that name to reach the data file.
    fs::create_directory(at("carpeta"));
    ASSERT_EQ(mkfifo(at("tuberia").c_str(), 0644), 0);
    const std::string dataFile = "es el archivo de datos ";
    struct Case {
        std::string name;
        std::string says;
    } const cases[] = {
        {"Movimientos.DATA", dataFile + "Movimientos.DATA"},
        {"./carpeta/../Movimientos.DATA", dataFile + "Movimientos.DATA"},
        {(fs::canonical(folder.path()) / "Movimientos.DATA").string(), dataFile + "Movimientos.DATA"},
        {"Productos.DATA", dataFile + "Productos.DATA"},
        {(elsewhere.path() / "catalogo.DATA").string(), dataFile + "Productos.DATA"},
        {"carpeta", "es una carpeta"},
        {"tuberia", "es una tubería con nombre (FIFO)"},
        {"/dev/null", "es un dispositivo"},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<std::string>> commands = {{"exportar", "Movimientos.DATA", "--xlsx", c.name}};
#ifdef ZALVO_CLI_HAS_WINDOW_COMMANDS
        commands.push_back({"informe", "movimientos", "2024", "--pdf", c.name});
        commands.push_back({"grafico", "gastos", "2020", "--png", c.name});
#endif
        for (const auto& args : commands) {
            SCOPED_TRACE(c.name + " " + args[0]);
            const ChildResult result = runCliWithin(args, folder.path(), 60);
            EXPECT_EQ(result.status, 1) << result.err;
            // The message repeats the name as it was typed, then gives the reason; for
            // "./carpeta/../Movimientos.DATA" it ends with "es el archivo de datos
            // Movimientos.DATA".
            EXPECT_NE(result.err.find("No se puede crear el archivo " + c.name + ": " + c.says),
                      std::string::npos)
                << result.err;
            EXPECT_EQ(readBytes(at("Movimientos.DATA")), movements);
            EXPECT_EQ(readBytes(elsewhere.path() / "catalogo.DATA"), real);
            // Checked apart from the content: a save that put a regular file in the link's place
            // would leave catalogo.DATA intact.
            EXPECT_TRUE(fs::is_symlink(at("Productos.DATA")));
            EXPECT_TRUE(fs::is_directory(at("carpeta")));
            EXPECT_EQ(fs::symlink_status(at("tuberia")).type(), fs::file_type::fifo);
            EXPECT_FALSE(fs::exists(at("movtemp.DATA"))); // refused before any work
        }
    }
}

} // namespace
