#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QString>
#include <QSysInfo>

#include "ChildProcess.h"
#include "runtime/FolderLock.h"
#include "tests/common/LockHolder.h"

namespace fs = std::filesystem;

namespace {

const std::string inUse = "está en uso por otra copia de Zalvo; ciérrela y vuelva a intentarlo.";
// The refusal when the holder is another writing command (the general one above when it ended meanwhile).
const std::string inUseByACommand =
    "está en uso por otra orden de zalvo-cli; espere a que termine y vuelva a intentarlo.";

const std::vector<std::vector<std::string>> writingCommands = {
    {"gasto", "01/02/2024", "Abono", "3"},
    {"otro-ingreso", "01/02/2024", "Alquiler", "30"},
    {"ingreso-producto", "01/02/2024", "Trigo", "100"},
    {"venta", "01/02/2024", "1", "1", "2"},
    {"producto", "Avena", "K"},
};

class TwoCopies : public ::testing::Test {
protected:
    ScratchFolder folder;

    void SetUp() override {
        writeBytes(folder.path() / "Movimientos.DATA",
                   movementFileWith({R"("01/01/2024","I","Trigo","10","0","0","8")"}));
        writeBytes(folder.path() / "Productos.DATA", productFile);
    }
};

TEST_F(TwoCopies, WritingCommandsRefuseAFolderHeldByTheProgramAndTouchNothing) {
    // What the running program holds: the same lock file, owned by a live process other than zalvo-cli.
    FolderLock program(QString::fromStdString(folder.path().string()));
    ASSERT_TRUE(program.tryLock());
    // The running copy may be in the middle of a save: its temporary file is not ours to remove.
    writeBytes(folder.path() / ".Movimientos.DATA.zalvo-tmp-a1b2c3", "a medias");
    const auto before = folderSnapshot(folder.path());

    for (const auto& args : writingCommands) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const ChildResult result = runCli(args, folder.path());
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "zalvo-cli: La carpeta " + fs::canonical(folder.path()).string() + " " + inUse +
                                  " No se ha guardado nada.\n");
        EXPECT_EQ(folderSnapshot(folder.path()), before);
    }
}

TEST_F(TwoCopies, ImportAndRestoreRefuseAFolderHeldByAnotherCopy) {
    // Another zalvo-copias or zalvo-cli restoring (or the program) holds the folder: a second restore waits
    // for nothing and changes nothing.
    fs::create_directory(folder.path() / "copias");
    writeBytes(folder.path() / "copias" / "Movimientos-2024-01-01T10-00-00.DATA", movementFileWith({}));
    writeBytes(folder.path() / "entrada.csv", "FECHA,TIPO,DESC,PESO,VENDIDO,PRECIOUNI,PRECIOTOT\r\n"
                                              "01/02/2024,G,Abono,0,0,0,3\r\n");
    FolderLock other(QString::fromStdString(folder.path().string()));
    ASSERT_TRUE(other.tryLock());
    const auto before = folderSnapshot(folder.path());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"restaurar", "Movimientos-2024-01-01T10-00-00.DATA"},
          {"importar", "entrada.csv"}}) {
        SCOPED_TRACE(args[0]);
        const ChildResult result = runCli(args, folder.path());
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.err.find(inUse), std::string::npos) << result.err;
        EXPECT_EQ(folderSnapshot(folder.path()), before);
    }
}

TEST_F(TwoCopies, ReadingCommandsWorkWhileTheProgramHoldsTheFolder) {
    FolderLock program(QString::fromStdString(folder.path().string()));
    ASSERT_TRUE(program.tryLock());
    const auto before = folderSnapshot(folder.path());

    const ChildResult checked = runCli({"verificar", "Movimientos.DATA", "Productos.DATA"}, folder.path());
    EXPECT_EQ(checked.status, 0) << checked.err;
    const ChildResult exported = runCli({"exportar", "Movimientos.DATA"}, folder.path());
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_NE(exported.out.find("Trigo"), std::string::npos);
#ifdef ZALVO_CLI_HAS_WINDOW_COMMANDS
    const ChildResult chart = runCli({"grafico", "gastos", "2020"}, folder.path());
    EXPECT_EQ(chart.status, 0) << chart.err;
    const ChildResult report =
        runCli({"informe", "productos", "2024", "--pdf", "informe.pdf"}, folder.path());
    EXPECT_EQ(report.status, 0) << report.err;
    EXPECT_TRUE(fs::exists(folder.path() / "informe.pdf"));
    fs::remove(folder.path() / "informe.pdf");
    fs::remove(folder.path() / "movtemp.DATA");
#endif
    EXPECT_EQ(folderSnapshot(folder.path()), before);
}

TEST_F(TwoCopies, AWritingCommandHoldsTheFolderOnlyWhileItRuns) {
    const ChildResult result = runCli(writingCommands[0], folder.path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_FALSE(fs::exists(folder.path() / FolderLock::lockFileName().toStdString()));
    FolderLock program(QString::fromStdString(folder.path().string()));
    EXPECT_TRUE(program.tryLock());
}

TEST_F(TwoCopies, TheLockOfACommandKilledMidSaveIsTakenOverAndItsTemporaryFileRemoved) {
    const std::string old = readBytes(folder.path() / "Movimientos.DATA");
    ChildResult killed = runCli(writingCommands[0], folder.path(), {{"ZALVO_TEST_KILL_AT_CALL", "1"}});
    ASSERT_EQ(killed.signal, SIGKILL) << killed.err;
    ASSERT_TRUE(fs::exists(folder.path() / ".zalvo.lock"));
    ASSERT_EQ(leftoverTempFiles(folder.path()).size(), 1u);
    EXPECT_EQ(readBytes(folder.path() / "Movimientos.DATA"), old);

    // The program finds the dead command's lock stale, like any later command.
    {
        FolderLock program(QString::fromStdString(folder.path().string()));
        EXPECT_TRUE(program.tryLock());
    }
    killed = runCli(writingCommands[0], folder.path(), {{"ZALVO_TEST_KILL_AT_CALL", "1"}});
    ASSERT_EQ(killed.signal, SIGKILL) << killed.err;

    for (const auto& args : writingCommands) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const ChildResult result = runCli(args, folder.path());
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_TRUE(leftoverTempFiles(folder.path()).empty());
    }
    EXPECT_FALSE(fs::exists(folder.path() / ".zalvo.lock"));
    EXPECT_NE(readBytes(folder.path() / "Movimientos.DATA"), old);
}

// The lock file records which program holds the folder (QLockFile writes the executable's name), and the
// refusal names it; a holder that is none of the programs keeps the general text.
TEST_F(TwoCopies, TheRefusalNamesTheProgramThatHoldsTheFolder) {
    const ChildResult killed = runCli(writingCommands[0], folder.path(), {{"ZALVO_TEST_KILL_AT_CALL", "1"}});
    ASSERT_EQ(killed.signal, SIGKILL) << killed.err;
    const std::string lock = readBytes(folder.path() / ".zalvo.lock");
    EXPECT_EQ(lock.substr(0, lock.find('\n', lock.find('\n') + 1)),
              std::to_string(std::stoll(lock)) + "\nzalvo-cli");
    runCli(writingCommands[0], folder.path()); // takes the dead command's lock over

    const std::string where = "La carpeta " + fs::canonical(folder.path()).string() + " está en uso por ";
    const struct {
        const char* holder;
        std::string text;
    } cases[] = {
        {"zalvo", where + "otra copia de Zalvo; ciérrela y vuelva a intentarlo."},
        {"zalvo-copias", where + "zalvo-copias; ciérrelo y vuelva a intentarlo."},
        {"zalvo-cli", where + "otra orden de zalvo-cli; espere a que termine y vuelva a intentarlo."},
        {"hoja-de-calculo", where + "otra copia de Zalvo; ciérrela y vuelva a intentarlo."},
    };
    ScratchFolder programs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holder);
        LockHolder holder(programs.path(), c.holder, folder.path());
        const ChildResult result = runCli(writingCommands[0], folder.path());
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "zalvo-cli: " + c.text + " No se ha guardado nada.\n");
    }
}

TEST_F(TwoCopies, AnEmptyLockFileLeftByACopyKilledWhileCreatingItIsTakenOver) {
    // A copy killed between creating a lock file and writing its process number leaves it empty. That
    // happens to the folder's lock, and to the file under which a dead copy's lock is being taken over.
    const std::string deadCopy = std::to_string(std::stoll(readBytes("/proc/sys/kernel/pid_max")) + 1) +
                                 "\nzalvo-cli\n" + QSysInfo::machineHostName().toStdString() + "\n";
    // A dead copy's lock is taken over under ".rmlock", a dead taker's under ".rmlock.rmlock".
    struct Case {
        const char* emptyFile;
        std::vector<const char*> deadCopysFiles;
    } const cases[] = {{".zalvo.lock", {}},
                       {".zalvo.lock.rmlock", {".zalvo.lock"}},
                       {".zalvo.lock.rmlock.rmlock", {".zalvo.lock", ".zalvo.lock.rmlock"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emptyFile);
        for (const char* name : c.deadCopysFiles)
            writeBytes(folder.path() / name, deadCopy);
        writeBytes(folder.path() / c.emptyFile, "");
        // While its creator lives it holds the file locked, before writing anything into it.
        const int creator = open((folder.path() / c.emptyFile).c_str(), O_RDWR);
        ASSERT_EQ(flock(creator, LOCK_EX | LOCK_NB), 0);
        const ChildResult refused = runCli(writingCommands[0], folder.path());
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.err.find(inUse), std::string::npos) << refused.err;
        close(creator);
        // Just created, it may be the file of a copy that has not locked it yet: it is taken only once it
        // is old enough, so the command waits for that rather than fail.

        const ChildResult result = runCli(writingCommands[0], folder.path());
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_FALSE(fs::exists(folder.path() / ".zalvo.lock"));
        EXPECT_FALSE(fs::exists(folder.path() / ".zalvo.lock.rmlock"));
        EXPECT_FALSE(fs::exists(folder.path() / ".zalvo.lock.rmlock.rmlock"));
    }
}

} // namespace

namespace {

// Two folders whose movement files are links to one file: each loop's saves must all be kept, so the
// two writers must exclude each other although each works in its own folder.
TEST(LinkedFolders, TwoLoopsOfEntriesThroughTwoLinksToOneFileKeepEveryRecord) {
    ScratchFolder shared;
    ScratchFolder first;
    ScratchFolder second;
    writeBytes(shared.path() / "Movimientos.DATA",
               movementFileWith({R"("01/01/2024","I","Trigo","10","0","0","8")"}));
    for (const ScratchFolder* folder : {&first, &second})
        fs::create_symlink(shared.path() / "Movimientos.DATA", folder->path() / "Movimientos.DATA");

    constexpr int entriesPerLoop = 200;
    auto loop = [](const fs::path& folder, const std::string& text, std::string& failure) {
        for (int saved = 0; saved < entriesPerLoop && failure.empty();) {
            const ChildResult result =
                runCli({"gasto", "02/01/2024", text + std::to_string(saved), "1"}, folder);
            if (result.status == 0)
                ++saved;
            else if (result.err.find(inUseByACommand) == std::string::npos &&
                     result.err.find(inUse) == std::string::npos)
                failure = result.err; // only "in use" may refuse an entry, and then it is tried again
        }
    };
    std::string firstFailure;
    std::string secondFailure;
    std::thread other([&] { loop(second.path(), "segunda ", secondFailure); });
    loop(first.path(), "primera ", firstFailure);
    other.join();
    EXPECT_EQ(firstFailure, "");
    EXPECT_EQ(secondFailure, "");

    const std::string file = readBytes(shared.path() / "Movimientos.DATA");
    for (const char* text : {"primera ", "segunda "})
        for (int i = 0; i < entriesPerLoop; ++i) {
            // Appended, not "\"" + ...: GCC 12 misreads that as an overlapping copy.
            std::string quoted(1, '"');
            quoted.append(text).append(std::to_string(i)).append(1, '"');
            EXPECT_NE(file.find(quoted), std::string::npos) << text << i;
        }
    const ChildResult checked = runCli({"verificar", "Movimientos.DATA"}, shared.path());
    EXPECT_NE(checked.out.find(": " + std::to_string(1 + 2 * entriesPerLoop) + " registros"),
              std::string::npos)
        << checked.out;
    for (const ScratchFolder* folder : {&first, &second, &shared})
        EXPECT_FALSE(fs::exists(folder->path() / ".zalvo.lock"));
}

// The same through the program: a copy whose data file lives in a folder held by another copy is refused.
TEST(LinkedFolders, ACommandIsRefusedWhileTheFolderWhereItsDataFileLivesIsHeld) {
    ScratchFolder shared;
    ScratchFolder working;
    const std::string old = movementFileWith({R"("01/01/2024","I","Trigo","10","0","0","8")"});
    writeBytes(shared.path() / "real.DATA", old);
    fs::create_symlink(shared.path() / "real.DATA", working.path() / "Movimientos.DATA");
    FolderLock program(QString::fromStdString(shared.path().string()));
    ASSERT_TRUE(program.tryLock());

    const ChildResult result = runCli(writingCommands[0], working.path());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "zalvo-cli: La carpeta " + fs::canonical(shared.path()).string() + " " + inUse +
                              " No se ha guardado nada.\n");
    EXPECT_EQ(readBytes(shared.path() / "real.DATA"), old);
    EXPECT_FALSE(fs::exists(working.path() / ".zalvo.lock")); // the working folder's lock went too
}

// A save through a link killed half-way leaves its temporary file beside the real file: the next command
// that holds that folder clears it, as it clears its own folder.
TEST(LinkedFolders, ACommandClearsWhatAKilledSaveLeftInTheFolderWhereItsDataFileLives) {
    ScratchFolder shared;
    ScratchFolder working;
    writeBytes(shared.path() / "Movimientos.DATA",
               movementFileWith({R"("01/01/2024","I","Trigo","10","0","0","8")"}));
    fs::create_symlink(shared.path() / "Movimientos.DATA", working.path() / "Movimientos.DATA");
    const ChildResult killed = runCli(writingCommands[0], working.path(), {{"ZALVO_TEST_KILL_AT_CALL", "1"}});
    ASSERT_EQ(killed.signal, SIGKILL) << killed.err;
    ASSERT_EQ(leftoverTempFiles(shared.path()).size(), 1u);

    const ChildResult result = runCli(writingCommands[0], working.path());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(leftoverTempFiles(shared.path()).empty());
    EXPECT_TRUE(leftoverTempFiles(working.path()).empty());
}

} // namespace
