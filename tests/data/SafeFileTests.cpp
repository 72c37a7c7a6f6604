#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "TableFixtures.h"
#include "TempFolder.h"
#include "data/Errors.h"
#include "data/SafeFile.h"

namespace {

// Fails the write that would pass byte `failAt` of the file, writing only the bytes before it.
class FailingOps : public FileOps {
public:
    std::size_t failAt = SIZE_MAX;
    bool failFsync = false;
    std::size_t written = 0;
    ssize_t write(int fd, const void* data, std::size_t size) override {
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

int filesIn(const TempFolder& folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++count;
    return count;
}

TEST(SafeSave, AFailedWriteAtAnyByteLeavesTheOldFileIntact) {
    TempFolder folder;
    const std::string path = folder.file("Productos.DATA");
    productsTable(3)->SaveTextFile(path);
    const std::string old = readBytes(path);
    auto bigger = productsTable(5);
    std::string fresh;
    {
        TempFolder other;
        bigger->SaveTextFile(other.file("x"));
        fresh = readBytes(other.file("x"));
    }
    for (std::size_t k = 0; k < fresh.size(); ++k) {
        FailingOps ops;
        ops.failAt = k;
        try {
            bigger->SaveTextFile(path, ops);
            FAIL() << "no error at byte " << k;
        } catch (const EFileError& error) {
            EXPECT_STREQ(error.what(), "Error de escritura");
        }
        ASSERT_EQ(readBytes(path), old) << "byte " << k;
        ASSERT_EQ(filesIn(folder), 1) << "a temporary file was left at byte " << k;
    }
    FailingOps ops;
    bigger->SaveTextFile(path, ops);
    EXPECT_EQ(readBytes(path), fresh);
}

TEST(SafeSave, AFailedFsyncKeepsTheOldFile) {
    TempFolder folder;
    const std::string path = folder.file("Productos.DATA");
    productsTable(1)->SaveTextFile(path);
    const std::string old = readBytes(path);
    FailingOps ops;
    ops.failFsync = true;
    EXPECT_THROW(productsTable(4)->SaveTextFile(path, ops), EFileError);
    EXPECT_EQ(readBytes(path), old);
    EXPECT_EQ(filesIn(folder), 1);
}

TEST(SafeSave, AFileThatCannotBeCreatedNamesIt) {
    try {
        productsTable(1)->SaveTextFile("/nonexistent-folder/Productos.DATA");
        FAIL();
    } catch (const EFileError& error) {
        EXPECT_STREQ(error.what(), "No se puede crear el archivo /nonexistent-folder/Productos.DATA");
    }
}

TEST(SafeSave, KeepsPermissionBitsAndSymbolicLinks) {
    TempFolder folder;
    const std::string real = folder.file("real.DATA");
    const std::string link = folder.file("Movimientos.DATA");
    productsTable(1)->SaveTextFile(real);
    ::chmod(real.c_str(), 0640);
    std::filesystem::create_symlink("real.DATA", link);
    productsTable(2)->SaveTextFile(link);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    struct stat info {};
    ASSERT_EQ(::stat(real.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    TMemTable loaded("T");
    loaded.LoadTextFile(link);
    EXPECT_EQ(loaded.RecordCount(), 2);
}

TEST(SafeSave, LeftoverTemporaryFilesAreRemovedAndNothingElse) {
    TempFolder folder;
    for (const char* name : {".Movimientos.DATA.zalvo-tmp-a1B2c3", ".Productos.DATA.zalvo-tmp-XXXXXX", "Movimientos.DATA",
                             "notas.zalvo-tmp-abcdef", ".Movimientos.DATA.zalvo-tmp-abc", "informe.pdf"})
        writeBytes(folder.file(name), "x");
    EXPECT_EQ(removeLeftoverTempFiles(folder.path().string()), 2);
    EXPECT_EQ(filesIn(folder), 4);
    EXPECT_TRUE(std::filesystem::exists(folder.file("Movimientos.DATA")));
}

} // namespace
