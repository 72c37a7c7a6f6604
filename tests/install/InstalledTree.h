#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs a program to its end (or kills it after `timeoutMs`) and keeps its exit code and output.
struct ProgramRun {
    int exitCode = -1;
    bool finished = false;
    QString out;
    QString err;
};
ProgramRun runToEnd(const QString& program, const QStringList& args, int timeoutMs = 120000,
                    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                    const QString& workFolder = {});

// The installation made by `cmake --install` of this build into a scratch prefix, once per test process.
// Throws std::runtime_error (with cmake's output) when the installation fails.
QString installedPrefix();
// A path of that installation, relative to its prefix.
QString installed(const QString& relative);

QString readText(const QString& path);
