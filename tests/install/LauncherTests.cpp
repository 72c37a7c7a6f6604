#include "InstalledTree.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

namespace {

void writeFile(const QString& path, const QByteArray& bytes, QFile::Permissions permissions = {}) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    file.close();
    if (permissions)
        file.setPermissions(permissions);
}

// A user's home of its own, so the launcher's folders land in the scratch area: HOME points at it and the
// desktop's folder settings are read from its .config.
struct FakeHome {
    QTemporaryDir root;
    QString home = root.filePath(QStringLiteral("casa"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    FakeHome() {
        QDir().mkpath(home);
        environment.insert(QStringLiteral("HOME"), home);
        environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    QString path(const QString& relative) const { return QDir(home).filePath(relative); }
    // Puts a shell script named `name` first on the PATH, in place of the system's tool of that name.
    void replaceTool(const QString& name, const QByteArray& script) {
        const QString tools = root.filePath(QStringLiteral("herramientas"));
        writeFile(tools + QLatin1Char('/') + name, "#!/bin/sh\n" + script,
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString path = environment.value(QStringLiteral("PATH"));
        if (!path.startsWith(tools + QLatin1Char(':')))
            environment.insert(QStringLiteral("PATH"), tools + QLatin1Char(':') + path);
    }
    // HOME unset, with the user database answering `databaseHome` for the user (nothing: unknown user).
    void unsetHome(const QString& databaseHome) {
        environment.remove(QStringLiteral("HOME"));
        replaceTool(QStringLiteral("getent"),
                    databaseHome.isEmpty()
                        ? QByteArray("exit 2\n")
                        : "echo 'granjero:x:1000:1000::" + databaseHome.toUtf8() + ":/bin/sh'\n");
    }
    void setDocuments(const QString& value) const {
        writeFile(path(QStringLiteral(".config/user-dirs.dirs")),
                  "XDG_DESKTOP_DIR=\"$HOME/Escritorio\"\nXDG_DOCUMENTS_DIR=\"" + value.toUtf8() + "\"\n");
    }
};

// Starts `program` and waits until a Zalvo holds the folder `folder` (its lock file names the process and
// the program), then ends it. Returns whether the lock appeared and named the started process itself: the
// launcher must hand its own process over to the program, so the desktop sees the program it started.
::testing::AssertionResult runsIn(const QString& program, const QStringList& args,
                                  const QProcessEnvironment& environment, const QString& workFolder,
                                  const QString& folder) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workFolder);
    process.start(program, args);
    if (!process.waitForStarted())
        return ::testing::AssertionFailure() << "cannot start " << program.toStdString();
    const QString lockPath = QDir(folder).filePath(QStringLiteral(".zalvo.lock"));
    QString owner;
    QString ownerProgram;
    QElapsedTimer waited;
    waited.start();
    while (owner.isEmpty() && process.state() == QProcess::Running && waited.elapsed() < 60000) {
        QThread::msleep(50);
        QFile lock(lockPath);
        if (lock.open(QIODevice::ReadOnly)) {
            owner = QString::fromUtf8(lock.readLine()).trimmed();
            ownerProgram = QString::fromUtf8(lock.readLine()).trimmed();
        }
    }
    const bool wasRunning = process.state() == QProcess::Running;
    const qint64 pid = process.processId();
    process.kill();
    process.waitForFinished();
    if (owner.isEmpty())
        return ::testing::AssertionFailure()
               << "no Zalvo in " << folder.toStdString() << (wasRunning ? " (still starting)" : " (it ended)")
               << ": " << process.readAllStandardError().toStdString();
    if (owner != QString::number(pid))
        return ::testing::AssertionFailure()
               << "the lock names process " << owner.toStdString() << ", not " << pid;
    // Other programs that find the folder held tell the user which program holds it from this name.
    if (ownerProgram != QStringLiteral("zalvo"))
        return ::testing::AssertionFailure() << "the lock names the program " << ownerProgram.toStdString();
    return ::testing::AssertionSuccess();
}

QString launcher() {
    return installed(QStringLiteral("libexec/zalvo/zalvo-lanzador"));
}

} // namespace

// The menu's launcher: a folder "Zalvo" in the desktop's documents folder, made when missing, and the
// program started there, never in the home folder the desktop starts it in.
TEST(Launcher, StartsZalvoInTheDocumentsFolder) {
    struct Case {
        const char* name;
        std::function<void(FakeHome&)> prepare;
        QString (*expectedFolder)(const FakeHome&);
    };
    const Case cases[] = {
        {"documents folder of the desktop, with a blank in its name",
         [](FakeHome& user) { user.setDocuments(QStringLiteral("$HOME/Mis documentos")); },
         [](const FakeHome& user) { return user.path(QStringLiteral("Mis documentos/Zalvo")); }},
        {"documents folder outside the home folder",
         [](FakeHome& user) {
             user.setDocuments(user.root.filePath(QStringLiteral("compartido/Documentación")));
         },
         [](const FakeHome& user) {
             return user.root.filePath(QStringLiteral("compartido/Documentación/Zalvo"));
         }},
        {"no documents folder set up: xdg-user-dir answers the home folder", [](FakeHome&) {},
         [](const FakeHome& user) { return user.path(QStringLiteral("Documentos/Zalvo")); }},
        {"xdg-user-dir fails",
         [](FakeHome& user) {
             user.setDocuments(QStringLiteral("$HOME/Mis documentos"));
             user.replaceTool(QStringLiteral("xdg-user-dir"), "exit 1\n");
         },
         [](const FakeHome& user) { return user.path(QStringLiteral("Documentos/Zalvo")); }},
        // A relative folder would land wherever the launcher happened to be started (here the home).
        {"relative documents folder", [](FakeHome& user) { user.setDocuments(QStringLiteral("Papeles")); },
         [](const FakeHome& user) { return user.path(QStringLiteral("Documentos/Zalvo")); }},
        {"HOME unset: the user database knows the home folder",
         [](FakeHome& user) {
             user.setDocuments(QStringLiteral("$HOME/Mis documentos"));
             user.unsetHome(user.home);
         },
         [](const FakeHome& user) { return user.path(QStringLiteral("Documentos/Zalvo")); }},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        FakeHome user;
        testCase.prepare(user);
        const QString folder = testCase.expectedFolder(user);
        EXPECT_TRUE(runsIn(launcher(), {}, user.environment, user.home, folder));
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_FALSE(QFileInfo::exists(user.path(QStringLiteral(".zalvo.lock"))));
        EXPECT_FALSE(QFileInfo::exists(user.path(QStringLiteral("Zalvo"))));
        EXPECT_FALSE(QFileInfo::exists(user.path(QStringLiteral("Papeles"))));
    }
}

// A folder that already holds the farm's files is used as it is.
TEST(Launcher, KeepsTheFilesOfAnExistingFolder) {
    FakeHome user;
    const QString folder = user.path(QStringLiteral("Documentos/Zalvo"));
    QDir().mkpath(folder);
    ASSERT_EQ(runToEnd(installed(QStringLiteral("bin/zalvo-cli")),
                       {QStringLiteral("-C"), folder, QStringLiteral("gasto"), QStringLiteral("03/02/2026"),
                        QStringLiteral("Gasóleo"), QStringLiteral("80")})
                  .exitCode,
              0);
    const QString movements = QDir(folder).filePath(QStringLiteral("Movimientos.DATA"));
    const QString before = readText(movements);
    ASSERT_FALSE(before.isEmpty());

    EXPECT_TRUE(runsIn(launcher(), {}, user.environment, user.home, folder));
    EXPECT_EQ(readText(movements), before);
}

// Started by hand, the program keeps to the folder it is started in, whatever the desktop's settings.
TEST(Launcher, ProgramAloneWorksInTheCurrentFolder) {
    FakeHome user;
    user.setDocuments(QStringLiteral("$HOME/Mis documentos"));
    const QString work = user.root.filePath(QStringLiteral("otra granja"));
    QDir().mkpath(work);
    EXPECT_TRUE(runsIn(installed(QStringLiteral("bin/zalvo")), {}, user.environment, work, work));
    EXPECT_FALSE(QFileInfo::exists(user.path(QStringLiteral("Mis documentos"))));
    EXPECT_FALSE(QFileInfo::exists(user.path(QStringLiteral("Documentos"))));
}

// The launcher refuses what it cannot do, saying so, and starts nothing.
TEST(Launcher, RefusesWithAMessage) {
    FakeHome user;
    writeFile(user.path(QStringLiteral("Documentos/Zalvo")), "un archivo, no una carpeta\n");
    const ProgramRun blocked = runToEnd(launcher(), {}, 60000, user.environment, user.home);
    EXPECT_TRUE(blocked.finished);
    EXPECT_EQ(blocked.exitCode, 1);
    EXPECT_TRUE(blocked.err.contains(user.path(QStringLiteral("Documentos/Zalvo"))))
        << blocked.err.toStdString();
    EXPECT_EQ(readText(user.path(QStringLiteral("Documentos/Zalvo"))),
              QStringLiteral("un archivo, no una carpeta\n"));

    // Without HOME and unknown to the user database, no folder can be known: nothing is guessed or made.
    FakeHome homeless;
    homeless.unsetHome({});
    const ProgramRun unknown = runToEnd(launcher(), {}, 60000, homeless.environment, homeless.home);
    EXPECT_TRUE(unknown.finished);
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("no se puede saber cuál es su carpeta personal")))
        << unknown.err.toStdString();
    EXPECT_EQ(QDir(homeless.home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());

    for (const QString& program :
         {QStringLiteral("ls"), QStringLiteral("zalvo/../../../bin/sh"), QStringLiteral("/bin/sh")}) {
        const ProgramRun refused = runToEnd(launcher(), {program}, 60000, user.environment, user.home);
        EXPECT_EQ(refused.exitCode, 2) << program.toStdString();
        EXPECT_TRUE(refused.err.contains(QStringLiteral("no es un programa de Zalvo")))
            << program.toStdString();
    }
}

namespace {

// A scratch installation of the launcher with a program "zalvo-prueba" that only marks that it started,
// and a shipped help file with its list of checksums. Returns the launcher's path.
QString scratchInstallation(const FakeHome& user, const QByteArray& help, const QByteArray& checksums) {
    const QString prefix = user.root.filePath(QStringLiteral("instalado"));
    QString scratchLauncher = prefix + QStringLiteral("/libexec/zalvo/zalvo-lanzador");
    QDir().mkpath(QFileInfo(scratchLauncher).path());
    EXPECT_TRUE(QFile::copy(launcher(), scratchLauncher));
    writeFile(prefix + QStringLiteral("/bin/zalvo-prueba"), "#!/bin/sh\necho arrancado > arrancado\n",
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeFile(prefix + QStringLiteral("/share/zalvo/Zalvo.chm"), help);
    writeFile(prefix + QStringLiteral("/share/zalvo/Zalvo.chm.sha256sums"), checksums);
    return scratchLauncher;
}

} // namespace

// The help file reaches the data folder from the installation: put there when none is there or when the
// one there is a help file a package shipped (by its checksum), never over the user's own or through a
// link, and the program starts whatever happens to the copy. The launcher runs in a scratch installation
// of its own, with a program that only marks that it started.
TEST(Launcher, PutsTheShippedHelpFileInTheDataFolder) {
    const QByteArray shipped = "el manual nuevo";
    const QByteArray older = "el manual de la versión anterior";
    const QByteArray own = "la ayuda que escribió el usuario";
    struct Case {
        const char* name;
        std::function<void(const QString& folder)> prepare;
        QByteArray expected; // what Zalvo.chm of the data folder holds afterwards
    };
    const Case cases[] = {
        {"none there", [](const QString&) {}, shipped},
        {"a help file an earlier package shipped",
         [&](const QString& folder) { writeFile(folder + QStringLiteral("/Zalvo.chm"), older); }, shipped},
        {"the user's own help file",
         [&](const QString& folder) { writeFile(folder + QStringLiteral("/Zalvo.chm"), own); }, own},
        {"a link to the user's own help file",
         [&](const QString& folder) {
             writeFile(folder + QStringLiteral("/mia.chm"), older);
             QFile::link(QStringLiteral("mia.chm"), folder + QStringLiteral("/Zalvo.chm"));
         },
         older},
        {"a folder of that name: no copy, and the start goes on",
         [](const QString& folder) { QDir().mkpath(folder + QStringLiteral("/Zalvo.chm")); }, QByteArray()},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        FakeHome user;
        QString scratchLauncher;
        ASSERT_NO_FATAL_FAILURE(
            scratchLauncher = scratchInstallation(
                user, shipped,
                QCryptographicHash::hash(older, QCryptographicHash::Sha256).toHex() + "\n" +
                    QCryptographicHash::hash(shipped, QCryptographicHash::Sha256).toHex() + "\n"));
        const QString folder = user.path(QStringLiteral("Documentos/Zalvo"));
        QDir().mkpath(folder);
        testCase.prepare(folder);

        const ProgramRun run =
            runToEnd(scratchLauncher, {QStringLiteral("zalvo-prueba")}, 60000, user.environment, user.home);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.err, QString());
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/arrancado")));
        QFile help(folder + QStringLiteral("/Zalvo.chm"));
        if (!testCase.expected.isNull()) {
            ASSERT_TRUE(help.open(QIODevice::ReadOnly));
            EXPECT_EQ(help.readAll(), testCase.expected);
        }
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("nuevo")),
                  QStringList())
            << "no partial copy is left";
    }
    // The installation's own help file and list, as the package ships them.
    EXPECT_TRUE(QFileInfo(installed(QStringLiteral("share/zalvo/Zalvo.chm"))).size() > 0);
    QFile sums(installed(QStringLiteral("share/zalvo/Zalvo.chm.sha256sums")));
    ASSERT_TRUE(sums.open(QIODevice::ReadOnly));
    QFile chm(installed(QStringLiteral("share/zalvo/Zalvo.chm")));
    ASSERT_TRUE(chm.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        sums.readAll().contains(QCryptographicHash::hash(chm.readAll(), QCryptographicHash::Sha256).toHex()));
}

// The help file's temporary copy is a new file of its own: a link planted at the name the launcher once
// used (".Zalvo.chm.<pid>.nuevo", the pid known to whoever starts it) is never written through.
TEST(Launcher, NeverWritesTheHelpFileThroughAPlantedLink) {
    const QByteArray shipped = "el manual nuevo";
    const QByteArray victimBytes = "un archivo que no es del programa";
    FakeHome user;
    QString scratchLauncher;
    ASSERT_NO_FATAL_FAILURE(scratchLauncher = scratchInstallation(user, shipped, "\n"));
    const QString folder = user.path(QStringLiteral("Documentos/Zalvo"));
    QDir().mkpath(folder);
    const QString victim = user.root.filePath(QStringLiteral("ajeno.txt"));
    writeFile(victim, victimBytes);

    // The shell plants the link under its own pid and then becomes the launcher, which keeps that pid.
    const ProgramRun run =
        runToEnd(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"),
                  QStringLiteral("ln -s -- \"$2\" \"$3/.Zalvo.chm.$$.nuevo\" && exec \"$1\" zalvo-prueba"),
                  QStringLiteral("sh"), scratchLauncher, victim, folder},
                 60000, user.environment, user.home);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/arrancado")));
    QFile target(victim);
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), victimBytes);
    QFile help(folder + QStringLiteral("/Zalvo.chm"));
    ASSERT_TRUE(help.open(QIODevice::ReadOnly));
    EXPECT_EQ(help.readAll(), shipped);
    EXPECT_FALSE(QFileInfo(folder + QStringLiteral("/Zalvo.chm")).isSymLink());
}
