/*
 * Checks how data files are saved, which paths are accepted for reading and writing, and how
 * leftover temporary files are cleared. A save writes a temporary file beside the target and puts
 * it in the target's place only when it is complete, so the tests compare the target's bytes and
 * count the folder's entries after each failure. FailingOps takes the place of the system calls to
 * make a write or an fsync fail at a chosen point.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TableFixtures.h"
#include "TempFolder.h"
#include "data/Errors.h"
#include "data/FileKinds.h"
#include "data/KeptCopies.h"
#include "data/OutputFile.h"
#include "data/SafeFile.h"
#include "data/TableTextFile.h"

namespace {

// Fails the write that would pass byte `failAt` of the file, writing only the bytes before it.
class FailingOps : public FileOps {
public:
    // The default is larger than any file, so no write fails unless a test sets it.
    std::size_t failAt = SIZE_MAX;
    bool failFsync = false;
    std::size_t written = 0;
    ssize_t write(int fd, const void* data, std::size_t size) override {
        // With failAt 10, 6 bytes written and a request for 8, the call writes 4 and returns that
        // short count. The next call has no room left and fails with ENOSPC. The caller must
        // therefore go on after a short write to meet the error. written never passes failAt, so
        // the subtraction cannot wrap.
        if (written + size > failAt) {
            const std::size_t part = failAt - written;
            if (part > 0) {
                written += part;
                return FileOps::write(fd, data, part);
            }
            errno = ENOSPC;
            return -1;
        }
        written += size;
        return FileOps::write(fd, data, size);
    }
    int fsync(int fd) override { return failFsync ? -1 : FileOps::fsync(fd); }
};

std::unique_ptr<TMemTable> productsTable(int count) {
    auto table = openTable(RecordLayouts::product());
    for (int i = 0; i < count; ++i)
        appendProduct(*table, "Producto " + std::to_string(i));
    return table;
}

// Counts every entry, including links, folders and names with a leading dot, so a hidden temporary
// file shows up here.
int filesIn(const TempFolder& folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++count;
    return count;
}

TEST(SafeSave, AFailedWriteAtAnyByteLeavesTheOldFileIntact) {
    CopyKeeper keeper;
    TempFolder folder;
    const std::string path = folder.file("Productos.DATA");
    SaveTextFile(*productsTable(3), path, keeper);
    const std::string old = readBytes(path);
    auto bigger = productsTable(5);
    std::string fresh;
    {
        // The expected bytes come from a good save in a separate folder, so the folder under test
        // keeps its single old file.
        TempFolder other;
        SaveTextFile(*bigger, other.file("x"), keeper);
        fresh = readBytes(other.file("x"));
    }
    // Stops below the full size, because a limit equal to the size lets the whole file through.
    for (std::size_t k = 0; k < fresh.size(); ++k) {
        FailingOps ops;
        ops.failAt = k;
        try {
            SaveTextFile(*bigger, path, keeper, ops);
            FAIL() << "no error at byte " << k;
        } catch (const EFileError& error) {
            EXPECT_STREQ(error.what(), "Error de escritura");
        }
        // ASSERT stops at the first bad byte position, as later rounds need the old file to be
        // there still.
        ASSERT_EQ(readBytes(path), old) << "byte " << k;
        ASSERT_EQ(filesIn(folder), 1) << "a temporary file was left at byte " << k;
    }
    FailingOps ops;
    SaveTextFile(*bigger, path, keeper, ops);
    EXPECT_EQ(readBytes(path), fresh);
}

TEST(SafeSave, AFailedFsyncKeepsTheOldFile) {
    CopyKeeper keeper;
    TempFolder folder;
    const std::string path = folder.file("Productos.DATA");
    SaveTextFile(*productsTable(1), path, keeper);
    const std::string old = readBytes(path);
    FailingOps ops;
    ops.failFsync = true;
    // Every byte is written and only the fsync fails, so this checks that the new file replaces
    // the old one only after the sync.
    EXPECT_THROW(SaveTextFile(*productsTable(4), path, keeper, ops), EFileError);
    EXPECT_EQ(readBytes(path), old);
    EXPECT_EQ(filesIn(folder), 1);
}

TEST(SafeSave, AFileThatCannotBeCreatedNamesIt) {
    CopyKeeper keeper;
    try {
        SaveTextFile(*productsTable(1), "/nonexistent-folder/Productos.DATA", keeper);
        FAIL();
    } catch (const EFileError& error) {
        // The message gives the path the caller asked for, not the name of a temporary file.
        EXPECT_STREQ(error.what(), "No se puede crear el archivo /nonexistent-folder/Productos.DATA");
    }
}

TEST(SafeSave, KeepsPermissionBitsAndSymbolicLinks) {
    CopyKeeper keeper;
    TempFolder folder;
    const std::string real = folder.file("real.DATA");
    const std::string link = folder.file("Movimientos.DATA");
    SaveTextFile(*productsTable(1), real, keeper);
    ::chmod(real.c_str(), 0640);
    // The target is relative and is resolved from the link's own folder. A save that replaced the
    // link itself would leave real.DATA with one record.
    std::filesystem::create_symlink("real.DATA", link);
    SaveTextFile(*productsTable(2), link, keeper);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    struct stat info {};
    ASSERT_EQ(::stat(real.c_str(), &info), 0);
    // The saved file is a new one, so the old file's mode has to be carried over to it.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    TMemTable loaded("T");
    LoadTextFile(loaded, link);
    EXPECT_EQ(loaded.RecordCount(), 2);
}

TEST(SafeSave, LeftoverTemporaryFilesAreRemovedAndNothingElse) {
    TempFolder folder;
    for (const char* name :
         {".Movimientos.DATA.zalvo-tmp-a1B2c3", ".Productos.DATA.zalvo-tmp-XXXXXX", "Movimientos.DATA",
          "notas.zalvo-tmp-abcdef", ".Movimientos.DATA.zalvo-tmp-abc", "informe.pdf"})
        writeBytes(folder.file(name), "x");
    // Only the first two names qualify: a leading dot, the marker, and six characters after it.
    // The others lack the dot, have too short an ending, or have no marker at all.
    EXPECT_EQ(removeLeftoverTempFiles(folder.path().string()), 2);
    EXPECT_EQ(filesIn(folder), 4);
    EXPECT_TRUE(std::filesystem::exists(folder.file("Movimientos.DATA")));
}

TEST(SafeSave, LeftoverTemporaryFilesOfLiveWritersStay) {
    TempFolder folder;
    // A writer at work: its own file, named after it and locked while it is written.
    TempFile live(folder.path().string(), "movtemp.DATA", "movtemp.DATA", FileOps::system());
    live.write("a medias");
    // No process can have an id above pid_max, so this one is sure to be dead. stoll stops at the
    // newline that ends the file.
    const std::string deadPid = std::to_string(std::stoll(readBytes("/proc/sys/kernel/pid_max")) + 1);
    writeBytes(folder.file(".Movimientos.DATA.zalvo-tmp-" + deadPid + "-a1B2c3"), "x");
    // This process is running, so a file that bears its id counts as one in use.
    writeBytes(folder.file(".Movimientos.DATA.zalvo-tmp-" + std::to_string(getpid()) + "-a1B2c3"), "x");
    writeBytes(folder.file(".Movimientos.DATA.zalvo-tmp-12x-a1B2c3"), "x"); // not our name
    EXPECT_EQ(removeLeftoverTempFiles(folder.path().string()), 1);
    // The live writer's file, the one with this process's id and the one with 12x remain.
    EXPECT_EQ(filesIn(folder), 3);
    EXPECT_FALSE(std::filesystem::exists(folder.file(".Movimientos.DATA.zalvo-tmp-" + deadPid + "-a1B2c3")));
    live.commitOver(folder.file("movtemp.DATA"));
    EXPECT_EQ(readBytes(folder.file("movtemp.DATA")), "a medias");
}

TEST(DataFiles, OnlyRegularFilesAreReadAndNoneBlocks) {
    CopyKeeper keeper;
    TempFolder folder;
    // Opening a FIFO for reading normally waits for a writer, and there is none here: code that
    // did so before checking the type would hang the test.
    ASSERT_EQ(::mkfifo(folder.file("fifo.DATA").c_str(), 0644), 0);
    std::filesystem::create_directory(folder.file("carpeta.DATA"));
    std::filesystem::create_symlink("self.DATA", folder.file("self.DATA"));
    std::filesystem::create_symlink("b.DATA", folder.file("a.DATA"));
    std::filesystem::create_symlink("a.DATA", folder.file("b.DATA"));
    std::filesystem::create_symlink("/dev/null", folder.file("null.DATA"));
    struct Case {
        const char* name;
        const char* says;
    } const cases[] = {
        {"fifo.DATA", "es una tubería con nombre (FIFO), no un archivo de datos"},
        {"carpeta.DATA", "es una carpeta, no un archivo de datos"},
        {"self.DATA", "es un enlace simbólico que apunta a sí mismo"},
        {"a.DATA", "es un enlace simbólico que apunta a sí mismo (o a un ciclo de enlaces)"},
        {"null.DATA", "es un dispositivo, no un archivo de datos"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string expected = "El archivo " + folder.file(c.name) + " " + c.says;
        // Runs one way of reaching the file and checks only how the message starts, so the text
        // may go on after the expected part.
        auto says = [&](auto call) {
            try {
                call();
                ADD_FAILURE() << "not refused";
            } catch (const EFileError& error) {
                EXPECT_EQ(std::string(error.what()).rfind(expected, 0), 0u) << error.what();
            }
        };
        says([&] { dataFileExists(folder.file(c.name)); });
        says([&] {
            TMemTable table("T");
            LoadTextFile(table, folder.file(c.name));
        });
        says([&] { SaveTextFile(*productsTable(1), folder.file(c.name), keeper); });
    }
    // A missing file is an ordinary answer of false, unlike the wrong kinds above, which throw. A
    // link whose target is missing counts as missing too.
    EXPECT_FALSE(dataFileExists(folder.file("falta.DATA")));
    std::filesystem::create_symlink("falta.DATA", folder.file("colgando.DATA"));
    EXPECT_FALSE(dataFileExists(folder.file("colgando.DATA")));
    // A save through a dangling link creates its target and keeps the link.
    SaveTextFile(*productsTable(1), folder.file("colgando.DATA"), keeper);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("colgando.DATA")));
    EXPECT_TRUE(dataFileExists(folder.file("falta.DATA")));
    // symlink_status looks at the entry itself without opening it; the refused save must not have
    // put a regular file in place of the FIFO.
    EXPECT_EQ(std::filesystem::symlink_status(folder.file("fifo.DATA")).type(),
              std::filesystem::file_type::fifo);
}

TEST(OutputFiles, ReplaceALinkAtTheirNameAndNeverADataFile) {
    TempFolder folder;
    TempFolder elsewhere;
    writeBytes(folder.file("Movimientos.DATA"), "movimientos");
    writeBytes(elsewhere.file("catalogo.DATA"), "productos");
    std::filesystem::create_symlink(elsewhere.file("catalogo.DATA"), folder.file("Productos.DATA"));
    // A save that followed this link would overwrite the movements.
    std::filesystem::create_symlink("Movimientos.DATA", folder.file("movtemp.DATA"));
    std::filesystem::create_directory(folder.file("carpeta"));
    const std::string working = folder.path().string();

    // Unlike SaveTextFile, which writes through a link, this replaces the link with a regular file
    // and leaves its old target alone.
    SaveTextOutput(*productsTable(2), folder.file("movtemp.DATA"), working);
    EXPECT_FALSE(std::filesystem::is_symlink(folder.file("movtemp.DATA")));
    EXPECT_EQ(readBytes(folder.file("Movimientos.DATA")), "movimientos");
    TMemTable loaded("T");
    LoadTextFile(loaded, folder.file("movtemp.DATA"));
    EXPECT_EQ(loaded.RecordCount(), 2);

    // A data file is recognised by the file the path leads to, not by its spelling. The path
    // through carpeta/.. is refused, and so is catalogo.DATA in the other folder, because
    // Productos.DATA in the working folder links to it. The message then gives the name from the
    // working folder.
    struct Case {
        std::string name;
        std::string says;
    } const cases[] = {
        {folder.file("Movimientos.DATA"), "es el archivo de datos Movimientos.DATA y se perdería"},
        {folder.file("carpeta/../Movimientos.DATA"), "es el archivo de datos Movimientos.DATA y se perdería"},
        {folder.file("Productos.DATA"), "es el archivo de datos Productos.DATA y se perdería"},
        {elsewhere.file("catalogo.DATA"), "es el archivo de datos Productos.DATA y se perdería"},
        {folder.file("carpeta"), "es una carpeta"},
        {"/dev/null", "es un dispositivo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // The refusal has to come from the constructor, before anything is written.
            OutputFile output(c.name, working);
            ADD_FAILURE() << "not refused";
        } catch (const EFileError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "No se puede crear el archivo " + c.name + ": " + c.says + ". Elija otro nombre.");
        }
    }
    EXPECT_EQ(readBytes(folder.file("Movimientos.DATA")), "movimientos");
    EXPECT_EQ(readBytes(elsewhere.file("catalogo.DATA")), "productos");
    // The two data names, movtemp.DATA and carpeta: the refused outputs left no temporary file
    // behind.
    EXPECT_EQ(filesIn(folder), 4);
    EXPECT_EQ(filesIn(elsewhere), 1);
}

} // namespace
