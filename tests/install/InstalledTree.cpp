/*
 * Runs external programs with a time limit and, through that, installs the build once into a
 * temporary folder that the install tests share. The first call to installed() triggers the
 * installation; later ones reuse it.
 */
#include "InstalledTree.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

ProgramRun runToEnd(const QString& program, const QStringList& args, int timeoutMs,
                    const QProcessEnvironment& environment, const QString& workFolder) {
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!workFolder.isEmpty())
        process.setWorkingDirectory(workFolder);
    process.start(program, args);
    ProgramRun run;
    // False when the time runs out, in which case the program is killed and waited for again, so
    // its status and output are read after its end.
    run.finished = process.waitForFinished(timeoutMs);
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    // A program that was killed or crashed has no exit code of its own and reports -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString installedPrefix() {
    static std::unique_ptr<QTemporaryDir> root;
    if (!root) {
        auto folder = std::make_unique<QTemporaryDir>();
        if (!folder->isValid())
            throw std::runtime_error("cannot create a scratch folder");
        const QString prefix = folder->filePath(QStringLiteral("usr"));
        const ProgramRun install = runToEnd(QStringLiteral(ZALVO_CMAKE),
                                            {QStringLiteral("--install"), QStringLiteral(ZALVO_BUILD_DIR),
                                             QStringLiteral("--prefix"), prefix});
        if (install.exitCode != 0)
            throw std::runtime_error(
                (QStringLiteral("cmake --install failed:\n") + install.out + install.err).toStdString());
        // Kept only after success: a failed installation throws, its folder is removed, and the
        // next call tries again.
        root = std::move(folder);
    }
    return root->filePath(QStringLiteral("usr"));
}

QString installed(const QString& relative) {
    return QDir(installedPrefix()).filePath(relative);
}

QString readText(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty text.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}
