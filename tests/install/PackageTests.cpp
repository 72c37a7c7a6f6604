/*
 * Builds the Debian package once with CPack and examines the result from outside, through
 * dpkg-deb, dpkg and validators run as child programs. The suite setup leaves the package's path
 * in a static member; the tests then read its control fields, list its contents, unpack it into a
 * scratch root or hand it to lintian. They only read the package, so they can run in any order,
 * and nothing gets installed on the machine.
 */
#include "InstalledTree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <iostream>
#include <memory>

namespace {

// The package that `make package` builds, made once here by CPack into a scratch folder.
class Package : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(folder_->isValid());
        const ProgramRun cpack =
            runToEnd(QStringLiteral(ZALVO_CPACK),
                     {QStringLiteral("--config"), QStringLiteral(ZALVO_BUILD_DIR "/CPackConfig.cmake"),
                      QStringLiteral("-B"), folder_->path()},
                     600000);
        ASSERT_EQ(cpack.exitCode, 0) << cpack.out.toStdString() << cpack.err.toStdString();
        // The name holds version and architecture, so the package is found by its ending; with two
        // of them first() might pick the wrong one.
        const QStringList debs = QDir(folder_->path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
        ASSERT_EQ(debs.size(), 1) << debs.join(QLatin1Char(' ')).toStdString();
        deb_ = QDir(folder_->path()).filePath(debs.first());
    }
    static void TearDownTestSuite() { folder_.reset(); }

    // Asked for one field, dpkg-deb prints its bare value, or nothing when the package lacks it,
    // so a missing field comes back empty. Trimming takes off the last line break but keeps those
    // inside, which the Description check relies on.
    static QString field(const QString& name) {
        return runToEnd(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb_, name}).out.trimmed();
    }

    static inline std::unique_ptr<QTemporaryDir> folder_;
    static inline QString deb_;
};

} // namespace

TEST_F(Package, ControlFieldsNameTheProgramAndWhatItNeeds) {
    // The architecture comes from the package itself, so the check holds on any machine: with
    // amd64 the name must end in _amd64.deb.
    EXPECT_EQ(QFileInfo(deb_).fileName(), QStringLiteral("zalvo_" ZALVO_VERSION "_") +
                                              field(QStringLiteral("Architecture")) + QStringLiteral(".deb"));
    EXPECT_EQ(field(QStringLiteral("Package")), QStringLiteral("zalvo"));
    EXPECT_EQ(field(QStringLiteral("Version")), QStringLiteral(ZALVO_VERSION));
    EXPECT_EQ(field(QStringLiteral("Section")), QStringLiteral("misc"));
    EXPECT_FALSE(field(QStringLiteral("Maintainer")).isEmpty());
    EXPECT_TRUE(field(QStringLiteral("Description"))
                    .startsWith(QStringLiteral("contabilidad de una pequeña explotación agrícola\n")));
    // Searched as substrings, so version bounds and suffixes do not matter: "libicu" also matches
    // a package name that goes on with a number.
    const QString depends = field(QStringLiteral("Depends"));
    // From the binaries (dpkg-shlibdeps) and the ones the program loads without linking them.
    for (const char* needed :
         {"libc6", "libstdc++6", "libqt6widgets6", "libqt6printsupport6", "libqt6svg6", "libicu",
          "qt6-translations-l10n", "fonts-liberation", "qt6-qpa-plugins", "xdg-utils"})
        EXPECT_TRUE(depends.contains(QString::fromLatin1(needed)))
            << needed << " missing from: " << depends.toStdString();
    EXPECT_EQ(field(QStringLiteral("Recommends")), QStringLiteral("xdg-user-dirs, xchm | kchmviewer"));
}

TEST_F(Package, HoldsTheInstalledFilesUnderUsr) {
    const ProgramRun contents = runToEnd(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), deb_});
    ASSERT_EQ(contents.exitCode, 0);
    QStringList files;
    for (const QString& line : contents.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The listing has tar's form, with the name last. A link's line ends in "name -> target",
        // three fields, so its name is the third from the end: for the manual link, -1 is
        // ../../zalvo/manual, -2 the arrow and -3 the name. This holds while no name has a space.
        const QString path = line.contains(QStringLiteral(" -> ")) ? line.section(QLatin1Char(' '), -3, -3)
                                                                   : line.section(QLatin1Char(' '), -1);
        EXPECT_TRUE(path.startsWith(QStringLiteral("./usr/"))) << path.toStdString();
        // Folders and plain files, and the one link from the documents to the manual.
        EXPECT_TRUE(line.startsWith(QStringLiteral("d")) || line.startsWith(QStringLiteral("-")) ||
                    (line.startsWith(QStringLiteral("l")) &&
                     line.endsWith(QStringLiteral("./usr/share/doc/zalvo/manual -> ../../zalvo/manual"))))
            << line.toStdString();
        // Files packed under the builder's own user would belong to whoever has that number on the
        // target machine.
        EXPECT_TRUE(line.contains(QStringLiteral(" root/root "))) << line.toStdString();
        if (!path.endsWith(QLatin1Char('/')))
            files << path;
    }
    // A minimum: further files do not fail the test. The man pages and the changelog are expected
    // with .gz, so packing them uncompressed would fail.
    for (const char* expected : {"./usr/bin/zalvo",
                                 "./usr/bin/zalvo-cli",
                                 "./usr/bin/zalvo-copias",
                                 "./usr/bin/zalvo-libros",
                                 "./usr/libexec/zalvo/zalvo-lanzador",
                                 "./usr/share/applications/org.example.zalvo.Zalvo.desktop",
                                 "./usr/share/icons/hicolor/scalable/apps/org.example.zalvo.Zalvo.svg",
                                 "./usr/share/metainfo/org.example.zalvo.Zalvo.metainfo.xml",
                                 "./usr/share/man/man1/zalvo.1.gz",
                                 "./usr/share/man/man1/zalvo-cli.1.gz",
                                 "./usr/share/man/man1/zalvo-copias.1.gz",
                                 "./usr/share/doc/zalvo/copyright",
                                 "./usr/share/doc/zalvo/changelog.gz",
                                 "./usr/share/doc/zalvo/manual",
                                 "./usr/share/zalvo/manual/index.html",
                                 "./usr/share/zalvo/manual/datos.html",
                                 "./usr/share/zalvo/manual/img/FZalvo.png",
                                 "./usr/share/zalvo/Zalvo.chm",
                                 "./usr/share/zalvo/Zalvo.chm.sha256sums",
                                 "./usr/share/doc-base/zalvo-manual"})
        EXPECT_TRUE(files.contains(QString::fromLatin1(expected))) << expected;
}

// Unpacked into a scratch root, the package's desktop entry starts the launcher where the package puts it,
// and the validators pass on the files as packed.
TEST_F(Package, UnpackedFilesPassTheValidators) {
    // dpkg -x only unpacks, without running package scripts or registering anything, so it needs
    // no root rights.
    QTemporaryDir root;
    ASSERT_EQ(runToEnd(QStringLiteral("dpkg"), {QStringLiteral("-x"), deb_, root.path()}).exitCode, 0);
    const QString desktop =
        root.filePath(QStringLiteral("usr/share/applications/org.example.zalvo.Zalvo.desktop"));
    const ProgramRun entry = runToEnd(QStringLiteral("desktop-file-validate"), {desktop});
    EXPECT_EQ(entry.exitCode, 0) << entry.out.toStdString();
    // The line breaks at both ends match a whole line, so a longer command would not pass. The
    // path is that of the installed system, without the scratch root.
    EXPECT_TRUE(readText(desktop).contains(QStringLiteral("\nExec=/usr/libexec/zalvo/zalvo-lanzador\n")));
    EXPECT_TRUE(
        readText(desktop).contains(QStringLiteral("\nExec=xdg-open /usr/share/zalvo/manual/index.html\n")));
    EXPECT_TRUE(readText(root.filePath(QStringLiteral("usr/share/doc-base/zalvo-manual")))
                    .contains(QStringLiteral("\nIndex: /usr/share/doc/zalvo/manual/index.html\n")));
    // --no-net keeps web addresses from being looked up, so the result does not depend on the
    // network.
    const ProgramRun metainfo =
        runToEnd(QStringLiteral("appstreamcli"),
                 {QStringLiteral("validate"), QStringLiteral("--no-net"),
                  root.filePath(QStringLiteral("usr/share/metainfo/org.example.zalvo.Zalvo.metainfo.xml"))});
    EXPECT_EQ(metainfo.exitCode, 0) << metainfo.out.toStdString();
    const ProgramRun cli =
        runToEnd(root.filePath(QStringLiteral("usr/bin/zalvo-cli")), {QStringLiteral("--help")});
    EXPECT_EQ(cli.exitCode, 0) << "the packed (stripped) zalvo-cli runs";
}

// Lintian, where it is installed: no error and no warning (the pedantic remarks are shown, not failed).
TEST_F(Package, LintianFindsNoErrorOrWarning) {
    if (QStandardPaths::findExecutable(QStringLiteral("lintian")).isEmpty())
        GTEST_SKIP() << "lintian is not installed";
    // The test judges by the exit code, and --fail-on decides which findings change it; remarks
    // that --pedantic adds reach the output alone.
    const ProgramRun lintian = runToEnd(
        QStringLiteral("lintian"),
        {QStringLiteral("--pedantic"), QStringLiteral("--fail-on"), QStringLiteral("error,warning"), deb_},
        600000);
    EXPECT_EQ(lintian.exitCode, 0) << lintian.out.toStdString() << lintian.err.toStdString();
    std::cout << lintian.out.toStdString();
}
