/*
 * Checks that a folder has one holder at a time and that a refused program says why and changes
 * nothing. FolderLock is tried directly first, then through Session::start, which takes the
 * working folder and the folders behind linked data files before it makes the windows. A refusal
 * gives a null session and one message; otherwise the session keeps locks and windows until it is
 * destroyed. Leftover temporary files are removed only once the folder is held, since before that
 * they may belong to a running save. LockHolder plays the other programs that can hold a folder.
 */
#include "app/Session.h"
#include "app/UnidadAcercaDe.h"
#include "app/UnidadZalvo.h"
#include "app/WindowRegistry.h"
#include "data/TMemTable.h"
#include "data/TableTextFile.h"
#include "entries/ui/UGastos.h"
#include "runtime/FolderLock.h"
#include "tests/common/LockHolder.h"
#include "tests/widgets/MessageRecorder.h"
#include "tests/widgets/QtPrinting.h"
#include "widgets/CurrencyEdit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPointer>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed open ends this helper only, so the test goes on but is marked as failed.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Every file of the folder with its bytes and time of change, to see that nothing was touched.
QMap<QString, QPair<QByteArray, QDateTime>> snapshot(const QString& folder) {
    QMap<QString, QPair<QByteArray, QDateTime>> files;
    // Hidden is needed because the lock file and the temporary files start with a dot and would
    // otherwise be missed.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString path = it.next();
        // The time of change is kept with the bytes, so a file rewritten with the same contents
        // still counts as touched.
        files[path] = {readAll(path), QFileInfo(path).lastModified()};
    }
    return files;
}

// The program's window of that object name among the windows that exist now; null when there is none.
QWidget* programWindow(const char* objectName) {
    // topLevelWidgets() includes hidden windows, so windows made but not yet shown are found too.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String(objectName))
            return window;
    return nullptr;
}

// No process can have a number above the system's largest one.
qint64 deadProcessId() {
    bool ok = false;
    // The file ends in a newline, hence trimmed(). With 4194304 in it the result is 4194305; where
    // it cannot be read, ok becomes false and the fixed number is used.
    const qint64 largest = readAll(QStringLiteral("/proc/sys/kernel/pid_max")).trimmed().toLongLong(&ok);
    return ok ? largest + 1 : 99999999;
}

// A lock file as a crashed copy on this machine leaves it behind.
void leaveStaleLock(const QString& folder) {
    // The lines are process number, program name and host name, as QLockFile writes them. The host
    // has to be this machine, because only then can QLockFile tell from the process number that
    // the holder is dead.
    write(QDir(folder).filePath(FolderLock::lockFileName()),
          QByteArray::number(deadProcessId()) + "\nzalvo\n" + QSysInfo::machineHostName().toUtf8() + "\n");
}

class FolderLockTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    MessageRecorder messages;
};

TEST_F(FolderLockTest, OneHolderAtATime) {
    // Held by pointer so that it can be destroyed, and so released, in the middle of the test.
    auto first = std::make_unique<FolderLock>(folder.path());
    ASSERT_TRUE(first->tryLock());
    EXPECT_TRUE(QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral(".zalvo.lock"))));
    EXPECT_TRUE(
        readAll(first->lockFilePath()).startsWith(QByteArray::number(QCoreApplication::applicationPid())));

    FolderLock second(folder.path());
    // The lock also excludes a second object in the same process, which is why most tests here
    // need no second program.
    EXPECT_FALSE(second.tryLock());
    EXPECT_EQ(second.refusalMessage(),
              QStringLiteral(
                  "Zalvo ya se está ejecutando en esta carpeta (%1). Ciérrelo antes de abrir otra copia.")
                  .arg(QDir::toNativeSeparators(QDir(folder.path()).absolutePath())));

    first.reset();
    EXPECT_FALSE(QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral(".zalvo.lock"))));
    // A lock object that was refused can be tried again once the folder is free.
    EXPECT_TRUE(second.tryLock());
}

TEST_F(FolderLockTest, TakesOverTheLockOfACopyThatDied) {
    leaveStaleLock(folder.path());
    FolderLock lock(folder.path());
    ASSERT_TRUE(lock.tryLock());
    // Taking over rewrites the file with this process's number, so later programs see a living
    // holder.
    EXPECT_TRUE(
        readAll(lock.lockFilePath()).startsWith(QByteArray::number(QCoreApplication::applicationPid())));
}

TEST_F(FolderLockTest, AFolderThatCannotHoldTheLockIsReported) {
    // The folder does not exist, so the lock file cannot be created. The message has to give that
    // reason and not claim that another copy is running.
    const QString missing = QDir(folder.path()).filePath(QStringLiteral("no-existe"));
    FolderLock lock(missing);
    EXPECT_FALSE(lock.tryLock());
    EXPECT_EQ(
        lock.refusalMessage(),
        QStringLiteral("No se puede crear el archivo %1").arg(QDir::toNativeSeparators(lock.lockFilePath())));
}

TEST_F(FolderLockTest, ASecondCopyIsRefusedWithoutTouchingAnyFile) {
    write(QDir(folder.path()).filePath(QStringLiteral("Movimientos.DATA")), "datos");
    // The running copy may be saving right now: its temporary file is not ours to remove.
    write(QDir(folder.path()).filePath(QStringLiteral(".Movimientos.DATA.zalvo-tmp-a1b2c3")), "a medias");
    FolderLock firstCopy(folder.path());
    ASSERT_TRUE(firstCopy.tryLock());
    // Taken after the first lock, so that the lock file is part of both snapshots and any change
    // to it would show.
    const auto before = snapshot(folder.path());

    const auto secondCopy = Session::start(folder.path(), [](QWidget&) {});

    EXPECT_EQ(secondCopy, nullptr);
    // A refused start must not leave a main window behind.
    EXPECT_EQ(programWindow("FZalvo"), nullptr);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(messages.messages[0].text,
              QStringLiteral(
                  "Zalvo ya se está ejecutando en esta carpeta (%1). Ciérrelo antes de abrir otra copia.")
                  .arg(QDir::toNativeSeparators(QDir(folder.path()).absolutePath())));
    EXPECT_EQ(snapshot(folder.path()), before);
}

TEST_F(FolderLockTest, ASessionHoldsTheFolderAndMakesTheWindows) {
    // The session has to get past a dead holder as well, without any message to the user.
    leaveStaleLock(folder.path());
    const QDir dir(folder.path());
    write(dir.filePath(QStringLiteral(".Movimientos.DATA.zalvo-tmp-a1b2c3")), "a medias");
    write(dir.filePath(QStringLiteral("notas.txt")), "mias");
    auto session = Session::start(folder.path(), [](QWidget&) {});
    ASSERT_NE(session, nullptr);
    EXPECT_FALSE(dir.exists(QStringLiteral(".Movimientos.DATA.zalvo-tmp-a1b2c3"))); // left by a killed save
    // Only files named like an interrupted save are cleared away; the user's own files stay.
    EXPECT_TRUE(dir.exists(QStringLiteral("notas.txt")));
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(programWindow("FZalvo"), &session->mainWindow());
    EXPECT_EQ(session->mainWindow().windowTitle(), QStringLiteral("FZalvo"));
    // A QPointer turns null when its widget is deleted, so the check after the reset can be made
    // without touching a dangling pointer.
    const QPointer<QWidget> about = programWindow("FAcercaDe");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about, session->windows().FAcercaDe());
    EXPECT_FALSE(about->isVisible());
    EXPECT_FALSE(FolderLock(folder.path()).tryLock());

    session.reset();
    EXPECT_EQ(programWindow("FZalvo"), nullptr);
    EXPECT_EQ(about, nullptr);
    // Ending the session gives the folder back, so a new lock succeeds at once.
    EXPECT_TRUE(FolderLock(folder.path()).tryLock());
}

// A copy also holds the folder where its data files really live when they are links to another folder,
// so that two folders linked to one file never both write.
TEST_F(FolderLockTest, ASessionAlsoHoldsTheFolderWhereALinkedDataFileLives) {
    QTemporaryDir shared;
    write(QDir(shared.path()).filePath(QStringLiteral("Movimientos.DATA")), "datos");
    QFile::link(QDir(shared.path()).filePath(QStringLiteral("Movimientos.DATA")),
                QDir(folder.path()).filePath(QStringLiteral("Movimientos.DATA")));
    {
        // The other copy holds only the folder behind the link, and does so until the end of this
        // block.
        FolderLock otherCopy(shared.path());
        ASSERT_TRUE(otherCopy.tryLock());
        const auto refused = Session::start(folder.path(), [](QWidget&) {});
        EXPECT_EQ(refused, nullptr);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text,
                  QStringLiteral(
                      "Zalvo ya se está ejecutando en la carpeta %1, donde están los archivos de datos a los "
                      "que enlaza esta carpeta. Ciérrelo antes de abrir otra copia.")
                      .arg(QDir::toNativeSeparators(QDir(shared.path()).absolutePath())));
        EXPECT_TRUE(FolderLock(folder.path()).tryLock()); // nothing held after a refusal
    }
    auto session = Session::start(folder.path(), [](QWidget&) {});
    ASSERT_NE(session, nullptr);
    // The session was started in the working folder, yet the shared one is held too.
    EXPECT_FALSE(FolderLock(shared.path()).tryLock());
    session.reset();
    EXPECT_TRUE(FolderLock(shared.path()).tryLock());
}

// The lock records the program that holds the folder, so the refusal says which one to close (or wait for);
// a lock that names none of the programs keeps the general text.
TEST_F(FolderLockTest, TheRefusalNamesTheProgramThatHoldsTheFolder) {
    // A program name as it stands in the lock file, with the refusal it has to lead to.
    struct Case {
        const char* holder;
        const char* text; // %1: where, as the message puts it
    };
    // The last name belongs to none of the programs and expects the same text as the first.
    const Case cases[] = {
        {"zalvo", "Zalvo ya se está ejecutando en %1. Ciérrelo antes de abrir otra copia."},
        {"zalvo-copias", "zalvo-copias ya se está ejecutando en %1. Ciérrelo y vuelva a intentarlo."},
        {"zalvo-cli", "zalvo-cli está escribiendo en %1. Espere a que termine y vuelva a intentarlo."},
        {"hoja-de-calculo", "Zalvo ya se está ejecutando en %1. Ciérrelo antes de abrir otra copia."},
    };
    QTemporaryDir scratch;
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.holder);
        // New folders for each case keep the link made in one round from affecting the next.
        QTemporaryDir working;
        QTemporaryDir shared;
        const QString expected = QString::fromUtf8(testCase.text);
        {
            // The inner block frees the working folder before the second half, where only the
            // shared folder is held.
            LockHolder holder(scratch.path().toStdString(), testCase.holder, working.path().toStdString());
            // Cleared before each start, so the count of one below is about that start alone.
            messages.messages.clear();
            EXPECT_EQ(Session::start(working.path(), [](QWidget&) {}), nullptr);
            ASSERT_EQ(messages.messages.size(), 1u);
            // The inner arg puts the path into the phrase for the place, and the outer one puts
            // that phrase into the sentence.
            EXPECT_EQ(messages.messages[0].text,
                      expected.arg(QStringLiteral("esta carpeta (%1)")
                                       .arg(QDir::toNativeSeparators(QDir(working.path()).absolutePath()))));
        }
        // Held where a linked data file really lives.
        write(QDir(shared.path()).filePath(QStringLiteral("Productos.DATA")), "datos");
        // The link is made only now, so the first half ran with no linked data file.
        ASSERT_TRUE(QFile::link(QDir(shared.path()).filePath(QStringLiteral("Productos.DATA")),
                                QDir(working.path()).filePath(QStringLiteral("Productos.DATA"))));
        LockHolder holder(scratch.path().toStdString(), testCase.holder, shared.path().toStdString());
        messages.messages.clear();
        EXPECT_EQ(Session::start(working.path(), [](QWidget&) {}), nullptr);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(
            messages.messages[0].text,
            expected.arg(QStringLiteral("la carpeta %1, donde están los archivos de datos a los que enlaza "
                                        "esta carpeta")
                             .arg(QDir::toNativeSeparators(QDir(shared.path()).absolutePath()))));
    }
}

TEST_F(FolderLockTest, ALockFileThatIsAFolderIsReportedAsSuchAndAnyFolderNameWorks) {
    // A directory with the lock file's name makes locking impossible, and waiting or closing a
    // program would not help, so it gets a message of its own.
    QDir(folder.path()).mkdir(FolderLock::lockFileName());
    EXPECT_EQ(Session::start(folder.path(), [](QWidget&) {}), nullptr);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text,
              QStringLiteral(
                  "El archivo de bloqueo %1 es una carpeta, no un archivo de bloqueo de Zalvo; quítelo de la "
                  "carpeta para poder usarla")
                  .arg(QDir::toNativeSeparators(QDir(folder.path()).filePath(FolderLock::lockFileName()))));

    // A name that is not UTF-8, which Qt cannot spell.
    const std::filesystem::path odd = std::filesystem::path(folder.path().toStdString()) / "granja-\xF1\xFF";
    // A subfolder has its own lock file, so the directory put in the way above does not affect it.
    std::filesystem::create_directory(odd);
    {
        auto session = Session::start(odd, [](QWidget&) {});
        ASSERT_NE(session, nullptr);
        EXPECT_TRUE(std::filesystem::is_regular_file(odd / ".zalvo.lock"));
        FolderLock second(odd);
        EXPECT_FALSE(second.tryLock());
        // LockFailedError means that somebody holds the lock, as opposed to a folder that cannot
        // be written.
        EXPECT_EQ(second.error(), QLockFile::LockFailedError);
    }
    EXPECT_FALSE(std::filesystem::exists(odd / ".zalvo.lock"));
    std::filesystem::remove_all(odd); // QTemporaryDir cannot spell its name
}

} // namespace

// The session hands its keeper to its windows: a copy that a window's save cannot keep is told once, in
// a box shown after the save.
TEST_F(FolderLockTest, ACopyThatCannotBeKeptIsToldOnceAfterTheSave) {
    // Puts the old working directory back on every way out, including a failed assertion. It is
    // declared before the session, so the session is destroyed first, while the directory is still
    // the test's folder.
    struct BackTo {
        QString folder;
        explicit BackTo(QString from) : folder(std::move(from)) {}
        BackTo(const BackTo&) = delete;
        BackTo& operator=(const BackTo&) = delete;
        ~BackTo() { QDir::setCurrent(folder); }
    } const backTo(QDir::currentPath());
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    const QDir dir(folder.path());
    // A regular file in the place of the folder makes keeping a copy fail, while saving the data
    // file itself can still work.
    write(dir.filePath(QStringLiteral("copias")), "un archivo, no una carpeta");
    auto session = Session::start(folder.path(), [](QWidget&) {});
    ASSERT_NE(session, nullptr);
    TGastos* expenses = session->windows().Gastos();
    ASSERT_NE(expenses, nullptr);
    // Save 0 replaces nothing and needs no copy. Saves 1 and 2 both replace a version that cannot
    // be kept, but only the first of them may lead to a box.
    for (int save = 0; save < 3; ++save) {
        expenses->show(); // reloads the movements, as opening it does
        expenses->findChild<TCurrencyEdit*>(QStringLiteral("Precio"))->setValue(save + 1);
        expenses->Button1Click();
        ASSERT_FALSE(expenses->isVisible()) << "not saved";
        // The box waits until the save is over (the first save replaced nothing).
        EXPECT_EQ(messages.messages.size(), save < 2 ? 0u : 1u);
        QCoreApplication::processEvents();
    }
    // Still one message, although save 2 could not keep its copy either.
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].kind, MessageKind::Information);
    EXPECT_TRUE(messages.messages[0].text.startsWith(
        QStringLiteral("No se ha podido guardar una copia de Movimientos.DATA en la carpeta copias")));
    TMemTable saved("TablaMovimientos");
    LoadTextFile(saved, dir.filePath(QStringLiteral("Movimientos.DATA")).toStdString());
    // All three movements are in the file, so the failed copies did not stop any of the saves.
    EXPECT_EQ(saved.RecordCount(), 3);
}
