#include "InstalledTree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QUrl>

#include <map>

namespace {

struct Page {
    QStringList links; // href and src values, as written
    QSet<QString> ids;
};

// The installed manual: every page with its links and anchors, by file name relative to the folder.
std::map<QString, Page> readManual(const QDir& folder) {
    static const QRegularExpression link(QStringLiteral("\\b(?:href|src)=\"([^\"]*)\""));
    static const QRegularExpression id(QStringLiteral("\\bid=\"([^\"]*)\""));
    std::map<QString, Page> pages;
    for (const QString& name : folder.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        const QString text = readText(folder.filePath(name));
        Page page;
        for (auto match = link.globalMatch(text); match.hasNext();)
            page.links << match.next().captured(1);
        for (auto match = id.globalMatch(text); match.hasNext();)
            page.ids << match.next().captured(1);
        pages[name] = page;
    }
    return pages;
}

QDir manualFolder() {
    return QDir(QDir(installedPrefix()).filePath(QStringLiteral("share/zalvo/manual")));
}

} // namespace

// Every link of every page leads to an installed file, and a link to a place in a page to an anchor that
// the page has; the manual leaves the computer for nothing.
TEST(Manual, EveryLinkLeadsToAnInstalledFileOrAnchor) {
    const QDir folder = manualFolder();
    const auto pages = readManual(folder);
    ASSERT_GE(pages.size(), 5u);
    for (const auto& [name, page] : pages) {
        EXPECT_TRUE(page.links.contains(QStringLiteral("estilo.css"))) << name.toStdString();
        for (const QString& target : page.links) {
            const QUrl url(target);
            EXPECT_TRUE(url.isRelative() && url.host().isEmpty())
                << name.toStdString() << ": " << target.toStdString();
            const QString file = url.path().isEmpty() ? name : url.path();
            const QString path = QDir::cleanPath(folder.filePath(file));
            EXPECT_TRUE(path.startsWith(folder.path() + QLatin1Char('/')) && QFileInfo(path).isFile())
                << name.toStdString() << ": " << target.toStdString();
            if (url.hasFragment()) {
                const auto linked = pages.find(file);
                ASSERT_NE(linked, pages.end()) << name.toStdString() << ": " << target.toStdString();
                EXPECT_TRUE(linked->second.ids.contains(url.fragment()))
                    << name.toStdString() << ": no anchor for " << target.toStdString();
            }
        }
    }
}

// The pages link to each other: each is reached from the start page, and each leads to every other one.
TEST(Manual, PagesLinkToEachOther) {
    const auto pages = readManual(manualFolder());
    ASSERT_TRUE(pages.count(QStringLiteral("index.html")));
    for (const auto& [name, page] : pages) {
        QSet<QString> linked;
        for (const QString& target : page.links)
            linked << QUrl(target).path();
        for (const auto& [other, unused] : pages)
            EXPECT_TRUE(other == name || linked.contains(other))
                << name.toStdString() << " has no link to " << other.toStdString();
    }
}

// Every picture of the manual is shown by some page, and every page shows pictures that exist.
TEST(Manual, EveryPictureIsShown) {
    const QDir folder = manualFolder();
    const auto pages = readManual(folder);
    QSet<QString> shown;
    for (const auto& [name, page] : pages)
        for (const QString& target : page.links)
            if (target.startsWith(QStringLiteral("img/")))
                shown << target;
    const QStringList pictures = QDir(folder.filePath(QStringLiteral("img"))).entryList(QDir::Files);
    ASSERT_FALSE(pictures.isEmpty());
    for (const QString& picture : pictures)
        EXPECT_TRUE(shown.contains(QStringLiteral("img/") + picture))
            << picture.toStdString() << " is shown nowhere";
}

// The help file's pages, taken out of the installed Zalvo.chm, declare their encoding in the form CHM
// viewers read (the http-equiv meta; xchm passes over <meta charset>, falls back to the Spanish code page
// 1252 and shows "pequeÃ±a"), and their bytes are in that encoding.
TEST(Manual, HelpFilePagesDeclareTheEncodingOfTheirBytes) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const ProgramRun extract = runToEnd(QStringLiteral("extract_chmLib"),
                                        {installed(QStringLiteral("share/zalvo/Zalvo.chm")), out.path()});
    ASSERT_TRUE(extract.finished && extract.exitCode == 0) << extract.err.toStdString();
    static const QRegularExpression declaration(
        QStringLiteral(
            "<meta\\s+http-equiv=\"Content-Type\"\\s+content=\"text/html;\\s*charset=([^\"]+)\"\\s*/?>"),
        QRegularExpression::CaseInsensitiveOption);
    const QStringList pages = QDir(out.path()).entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_GE(pages.size(), 5);
    bool accents = false;
    for (const QString& name : pages) {
        QFile page(QDir(out.path()).filePath(name));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QByteArray bytes = page.readAll();
        const auto match = declaration.match(QString::fromLatin1(bytes));
        ASSERT_TRUE(match.hasMatch()) << name.toStdString() << " declares no encoding in the http-equiv form";
        EXPECT_EQ(match.captured(1).toLower(), QStringLiteral("utf-8")) << name.toStdString();
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(bytes);
        EXPECT_FALSE(utf8.hasError()) << name.toStdString() << " is not UTF-8";
        accents = accents || text.contains(QStringLiteral("ñ")) || text.contains(QStringLiteral("á"));
    }
    EXPECT_TRUE(accents) << "no page has an accent to show";
}
