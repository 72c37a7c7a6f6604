/*
 * Checks the tree that installing this build produces: the files and their permissions, the
 * desktop entry, the AppStream data and the manual pages. Paths come from installed(), which makes
 * the scratch installation on first use, so the tests share one tree and only read it. Where a
 * standard tool exists for a format, runToEnd runs it on the installed file and its exit code or
 * output is judged; the contents are then compared with what the program expects.
 */
#include "InstalledTree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Names the desktop entry and the metainfo file, and is also the icon name, so these must change
// together.
const QString appId = QStringLiteral("org.example.zalvo.Zalvo");

// The value of `key` in the group `[group]` of a desktop entry.
QString desktopValue(const QString& entry, const QString& group, const QString& key) {
    // The closing bracket and line break belong to the search, so a group is found only by its
    // full name.
    const QString groupStart = QStringLiteral("[") + group + QStringLiteral("]\n");
    const qsizetype start = entry.indexOf(groupStart);
    if (start < 0)
        return {};
    // A group runs up to the next line that starts with a bracket. For the last group there is
    // none, and the length -1 makes mid() take the rest of the text.
    const qsizetype end = entry.indexOf(QStringLiteral("\n["), start + 1);
    const QString body = entry.mid(start + groupStart.size(), end < 0 ? -1 : end - start - groupStart.size());
    // With MultilineOption, ^ and $ match at each line. Asking for "Name" thus skips
    // "GenericName=", where the key does not start the line, and "Name[es]=", where no equals sign
    // follows it.
    const QRegularExpression line(QStringLiteral("^") + QRegularExpression::escape(key) +
                                      QStringLiteral("=(.*)$"),
                                  QRegularExpression::MultilineOption);
    // A key that is not found gives an empty string, as a missing group does, so the comparisons
    // in the tests fail instead of crashing.
    return line.match(body).captured(1);
}

} // namespace

TEST(Install, PutsEveryFileInPlace) {
    struct Expected {
        const char* path;
        bool executable;
    };
    const Expected files[] = {
        {"bin/zalvo", true},
        {"bin/zalvo-cli", true},
        {"bin/zalvo-copias", true},
        {"bin/zalvo-libros", true},
        {"libexec/zalvo/zalvo-lanzador", true},
        {"share/applications/org.example.zalvo.Zalvo.desktop", false},
        {"share/icons/hicolor/scalable/apps/org.example.zalvo.Zalvo.svg", false},
        {"share/metainfo/org.example.zalvo.Zalvo.metainfo.xml", false},
        {"share/man/man1/zalvo.1.gz", false},
        {"share/man/man1/zalvo-cli.1.gz", false},
        {"share/man/man1/zalvo-copias.1.gz", false},
        {"share/man/man1/zalvo-libros.1.gz", false},
        {"share/doc/zalvo/copyright", false},
        {"share/doc/zalvo/changelog.gz", false},
        {"share/zalvo/manual/index.html", false},
        {"share/zalvo/manual/estilo.css", false},
        {"share/doc/zalvo/manual/index.html", false}, // through the link to the manual
        {"share/zalvo/Zalvo.chm", false},
        {"share/zalvo/Zalvo.chm.sha256sums", false},
        {"share/doc-base/zalvo-manual", false},
    };
    for (const Expected& expected : files) {
        const QFileInfo file(installed(QString::fromLatin1(expected.path)));
        // isFile() follows links, so a link whose target is missing fails here too.
        EXPECT_TRUE(file.isFile()) << expected.path;
        // Compared both ways: a data file installed with execute permission fails just as a
        // program without it does.
        EXPECT_EQ(file.isExecutable(), expected.executable) << expected.path;
    }
}

TEST(Install, DesktopEntryIsValidAndStartsTheLauncher) {
    const QString path =
        installed(QStringLiteral("share/applications/") + appId + QStringLiteral(".desktop"));
    const ProgramRun validate = runToEnd(QStringLiteral("desktop-file-validate"), {path});
    EXPECT_EQ(validate.exitCode, 0) << validate.out.toStdString() << validate.err.toStdString();
    EXPECT_EQ(validate.out + validate.err, QString()) << "hints and warnings count too";

    const QString entry = readText(path);
    const QString main = QStringLiteral("Desktop Entry");
    EXPECT_EQ(desktopValue(entry, main, QStringLiteral("Name")), QStringLiteral("Zalvo"));
    EXPECT_TRUE(desktopValue(entry, main, QStringLiteral("Comment"))
                    .contains(QStringLiteral("explotación agrícola")));
    EXPECT_EQ(desktopValue(entry, main, QStringLiteral("Categories")), QStringLiteral("Office;Finance;"));
    EXPECT_EQ(desktopValue(entry, main, QStringLiteral("Icon")), appId);
    // The class of Zalvo's windows on X11 (the application's name), so docks show the entry's icon.
    EXPECT_EQ(desktopValue(entry, main, QStringLiteral("StartupWMClass")), QStringLiteral("Zalvo"));
    // The entry must hold the absolute path under the prefix given at installation, here the
    // scratch folder, not a fixed /usr path or a bare program name.
    EXPECT_EQ(desktopValue(entry, main, QStringLiteral("Exec")),
              installed(QStringLiteral("libexec/zalvo/zalvo-lanzador")));
    // The extra actions go through the same launcher, with the program to start as its argument.
    EXPECT_EQ(desktopValue(entry, QStringLiteral("Desktop Action copias"), QStringLiteral("Exec")),
              installed(QStringLiteral("libexec/zalvo/zalvo-lanzador")) + QStringLiteral(" zalvo-copias"));
    EXPECT_EQ(desktopValue(entry, QStringLiteral("Desktop Action libros"), QStringLiteral("Exec")),
              installed(QStringLiteral("libexec/zalvo/zalvo-lanzador")) + QStringLiteral(" zalvo-libros"));
    EXPECT_EQ(desktopValue(entry, QStringLiteral("Desktop Action libros"), QStringLiteral("Name")),
              QStringLiteral("Libros fiscales"));
    EXPECT_EQ(desktopValue(entry, QStringLiteral("Desktop Action manual"), QStringLiteral("Exec")),
              QStringLiteral("xdg-open ") + installed(QStringLiteral("share/zalvo/manual/index.html")));
}

TEST(Install, AppStreamDataIsValid) {
    const QString path =
        installed(QStringLiteral("share/metainfo/") + appId + QStringLiteral(".metainfo.xml"));
    // --no-net keeps the validator from checking web addresses, so the result does not depend on a
    // connection.
    const ProgramRun validate = runToEnd(QStringLiteral("appstreamcli"),
                                         {QStringLiteral("validate"), QStringLiteral("--no-net"), path});
    EXPECT_EQ(validate.exitCode, 0) << validate.out.toStdString() << validate.err.toStdString();

    const QString metainfo = readText(path);
    // The version comes from the build, so raising it without adding a release entry fails here.
    // The closing quote keeps 1.2 from matching 1.20.
    EXPECT_TRUE(metainfo.contains(QStringLiteral("<release version=\"") + QStringLiteral(ZALVO_VERSION) +
                                  QStringLiteral("\"")));
    // Ties the metainfo to the desktop entry by the entry's file name.
    EXPECT_TRUE(metainfo.contains(QStringLiteral("<launchable type=\"desktop-id\">") + appId +
                                  QStringLiteral(".desktop</launchable>")));
    EXPECT_TRUE(metainfo.contains(QStringLiteral("<screenshot type=\"default\">")));
}

// man prints a warning for every formatting fault it meets; the pages refer to each other and to the
// installed HTML manual.
TEST(Install, ManualPagesFormatCleanlyAndReferToEachOther) {
    struct Page {
        const char* file;
        const char* refersTo;
    };
    for (const Page& page :
         {Page{"zalvo.1.gz", "zalvo-cli(1)"}, Page{"zalvo-cli.1.gz", "zalvo(1)"},
          Page{"zalvo-copias.1.gz", "zalvo(1)"}, Page{"zalvo-libros.1.gz", "zalvo-cli(1)"}}) {
        // A fixed width and locale keep the page's layout, and the language of messages,
        // independent of the machine running the test.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        // -l formats the given file itself instead of looking a page up by name, so a page already
        // installed on the system cannot be tested by mistake.
        const ProgramRun man =
            runToEnd(QStringLiteral("man"),
                     {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"),
                      QStringLiteral("-l"),
                      installed(QStringLiteral("share/man/man1/") + QString::fromLatin1(page.file))},
                     120000, environment);
        EXPECT_EQ(man.exitCode, 0) << page.file;
        // Formatting warnings go to the error output and may leave the exit code at 0, so that
        // output must be empty as well.
        EXPECT_EQ(man.err, QString()) << page.file;
        EXPECT_TRUE(man.out.contains(QString::fromLatin1(page.refersTo))) << page.file;
        // The pages name the manual under /usr, whatever the prefix, unlike the desktop entry,
        // which follows it.
        EXPECT_TRUE(man.out.contains(QStringLiteral("/usr/share/zalvo/manual/index.html"))) << page.file;
    }
}
