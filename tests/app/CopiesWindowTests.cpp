/*
 * Checks the window that lists the kept copies and restores one, using real files in a temporary
 * folder and a clock that the test moves. Data is written with SaveTextFile and the fixture's
 * keeper, which puts the version being replaced into the copias folder; the window then lists
 * those copies against the current file. Questions are answered by the fixture and message boxes
 * are recorded, so a restore runs from click to result without a user. Later tests go through
 * CopiesProgram::start, which also takes the folder locks and clears leftovers of killed saves
 * before the window is used.
 */
#include "copies/CopiesProgram.h"
#include "copies/CopiesWindow.h"
#include "data/KeptCopies.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "data/TableTextFile.h"
#include "runtime/FolderLock.h"
#include "tests/widgets/MessageRecorder.h"
#include "widgets/Question.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A file that cannot be opened reads as empty, so comparisons should have a side known to hold
// data.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CopiesWindowTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    MessageRecorder messages;
    // The first save of a test happens at 09:00 on 15 December 2026, the second at 10:00 and so
    // on, which is where the times expected below come from.
    std::chrono::system_clock::time_point now =
        std::chrono::sys_days{*makeDay(2026, 12, 15)} + std::chrono::hours(9);
    // The keeper asks the lambda for the time and the lambda reads the member, so moving now
    // forward is enough to date the next copy.
    CopyKeeper keeper{[this] { return now; }};
    QStringList questions;
    bool answer = true;
    QuestionAnswerer previousAnswerer;

    void SetUp() override {
        // The lambda captures this fixture, so the answerer it replaces is remembered and put back
        // in TearDown; otherwise a later question would reach a destroyed object.
        previousAnswerer = replaceQuestionAnswerer([this](const QString& question) {
            questions << question;
            return answer;
        });
    }
    void TearDown() override { replaceQuestionAnswerer(previousAnswerer); }

    QString data() const { return QDir(folder.path()).filePath(QStringLiteral("Movimientos.DATA")); }

    // Saves the movement file with `count` expenses, an hour after the previous save.
    void saveWith(int count) { saveWith(count, data()); }
    // Each call builds a new table in memory and writes it whole, so count is the total in the
    // file afterwards, not a number of movements added to it.
    void saveWith(int count, const QString& path) {
        TMemTable movements("TablaMovimientos");
        movements.addFields(RecordLayouts::movement());
        movements.Open();
        for (int i = 0; i < count; ++i) {
            movements.Append();
            movements.FieldByName("TIPO").SetAsString("G");
            movements.Post();
        }
        // The save comes before the clock moves, so a replaced version is dated with the time of
        // the save that replaced it. The first save to a path replaces nothing and leaves no copy.
        SaveTextFile(movements, path.toStdString(), keeper);
        now += std::chrono::hours(1);
    }
};

} // namespace

// The three saves at 09:00, 10:00 and 11:00 leave three movements in the file and two copies: the
// one with one movement, kept at 10:00, and the one with two, kept at 11:00.
TEST_F(CopiesWindowTest, ListsTheCopiesAndRestoresTheChosenOneAfterAsking) {
    saveWith(1);
    const QByteArray one = readAll(data());
    saveWith(2);
    saveWith(3);
    const QByteArray three = readAll(data());

    CopiesWindow window(folder.path(), keeper);
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("ListaCopias"));
    auto* restore = window.findChild<QPushButton*>(QStringLiteral("BotonRestaurar"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(restore, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // Newest first: the version with two movements, kept at the third save.
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("15/12/2026 11:00:00"));
    // Column 2 holds the movements in the copy and column 3 the difference from the current file:
    // 2 - 3 = -1.
    EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("2"));
    EXPECT_EQ(list->topLevelItem(0)->text(3), QStringLiteral("-1"));
    EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("1"));
    // No row is chosen yet, so there is nothing to restore.
    EXPECT_FALSE(restore->isEnabled());

    list->setCurrentItem(list->topLevelItem(1));
    ASSERT_TRUE(restore->isEnabled());
    // The refusal is tried first, while the file still has its three movements, so that any write
    // despite the "no" would show in the bytes.
    answer = false;
    restore->click();
    EXPECT_EQ(readAll(data()), three);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].startsWith(
        QStringLiteral("¿Volver a la copia de Movimientos.DATA del 15/12/2026 10:00:00?")));

    answer = true;
    // The row is not chosen again: a refused question leaves both the selection and the button as
    // they were.
    restore->click();
    EXPECT_EQ(readAll(data()), one);
    ASSERT_EQ(messages.messages.size(), 1u);
    // The clock stands at 12:00 after three saves, hence 12-00-00 in the name of the version set
    // aside. Its length is taken from the bytes read earlier, so the test does not depend on how
    // long the format makes a record.
    EXPECT_EQ(messages.messages[0].text,
              QStringLiteral(
                  "Restaurada la copia del 15/12/2026 10:00:00 en Movimientos.DATA. La versión que había se "
                  "ha guardado como Movimientos-2026-12-15T12-00-00-n3-3reg-") +
                  QString::number(three.size()) + QStringLiteral("b-luego-menos-antes-de-restaurar.DATA."));
    // The list now shows the copy the restore kept, with the three movements.
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("3"));
    // The file now has one movement, so the copy with three differs by 3 - 1 = +2.
    EXPECT_EQ(list->topLevelItem(0)->text(3), QStringLiteral("+2"));
}

TEST_F(CopiesWindowTest, ADamagedOrCutCopyIsShownButCannotBeChosen) {
    saveWith(1);
    // One save keeps no copy, so the folder is made by hand for the two files below.
    QDir(folder.path()).mkdir(QStringLiteral("copias"));
    QFile whole(data());
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray wholeBytes = whole.readAll();
    // lastIndexOf gives the position of the opening quote; adding 2 keeps that quote and the G and
    // drops the closing quote with everything after it.
    const QByteArray cut = wholeBytes.left(wholeBytes.lastIndexOf("\"G\"") + 2); // inside the last "G"
    for (const auto& [name, bytes] :
         {std::pair{"copias/Movimientos-2026-01-01T08-00-00.DATA", QByteArray("basura")},
          std::pair{"copias/Movimientos-2026-01-02T08-00-00.DATA", cut}}) {
        QFile copy(QDir(folder.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(bytes);
    }
    CopiesWindow window(folder.path(), keeper);
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("ListaCopias"));
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // The cut copy carries the later date in its name, 2 January against 1 January, so it comes
    // first.
    EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("cortada"));
    EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("dañada"));
    for (int row : {0, 1}) {
        // Choosing the row is what enables the button for a good copy; here it has to stay
        // disabled.
        list->setCurrentItem(list->topLevelItem(row));
        EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("BotonRestaurar"))->isEnabled());
    }
}

// Back from another window, the list is read again: a copy kept meanwhile shows, and "Diferencia" compares
// with the file as it is now. The chosen copy stays chosen.
TEST_F(CopiesWindowTest, TheListIsReadAgainWhenTheWindowBecomesActive) {
    // Two saves leave one copy with one movement against a file with two, hence the -1 expected at
    // first.
    saveWith(1);
    saveWith(2);
    CopiesWindow window(folder.path(), keeper);
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("ListaCopias"));
    ASSERT_EQ(list->topLevelItemCount(), 1);
    list->setCurrentItem(list->topLevelItem(0));
    EXPECT_EQ(list->topLevelItem(0)->text(3), QStringLiteral("-1"));

    saveWith(5); // keeps the version with two movements
    window.show();
    // Showing alone is not the point: the list is read again on activation, and the events are
    // processed so that the activation reaches the window before the checks.
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.isActiveWindow());
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("2"));
    // Both differences are now taken against five movements: 2 - 5 = -3 and 1 - 5 = -4. A list
    // that only added the new row would still show -1 in the other.
    EXPECT_EQ(list->topLevelItem(0)->text(3), QStringLiteral("-3"));
    EXPECT_EQ(list->topLevelItem(1)->text(3), QStringLiteral("-4"));
    // The newer copy went in above, so the chosen one moved from row 0 to row 1. The selection has
    // to follow the copy and not the row number.
    EXPECT_EQ(list->currentItem(), list->topLevelItem(1));
    EXPECT_TRUE(window.findChild<QPushButton*>(QStringLiteral("BotonRestaurar"))->isEnabled());
}

// zalvo-copias writes the data files when it restores, so it takes the folders exactly as every writer does:
// a data file linked into a folder where Zalvo works is kept out of its reach.
TEST_F(CopiesWindowTest, ZalvoCopiasIsRefusedWhileAWriterHoldsTheFolderOfALinkedDataFile) {
    QTemporaryDir shared;
    const QString real = QDir(shared.path()).filePath(QStringLiteral("Movimientos.DATA"));
    // The real file lives in the shared folder; the working folder gets only a link to it, made
    // below.
    saveWith(3, real);
    const QByteArray three = readAll(real);
    ASSERT_TRUE(QFile::link(real, data()));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("copias")));
    // An ordinary save under a copy's name, which gives the list one valid copy with a single
    // movement.
    saveWith(1, QDir(folder.path()).filePath(QStringLiteral("copias/Movimientos-2026-12-14T09-00-00.DATA")));
    // Left by writers killed mid-save, in both folders.
    for (const QString& leftover :
         {QDir(folder.path()).filePath(QStringLiteral(".Productos.DATA.zalvo-tmp-a1b2c3")),
          QDir(shared.path()).filePath(QStringLiteral(".Movimientos.DATA.zalvo-tmp-d4e5f6"))}) {
        QFile file(leftover);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("a medias");
    }
    {
        // Only the folder behind the link is locked. The working folder itself is free, so a start
        // that looked at that one alone would succeed.
        FolderLock zalvo(shared.path());
        ASSERT_TRUE(zalvo.tryLock());
        EXPECT_EQ(CopiesProgram::start(folder.path().toStdString()), nullptr);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].kind, MessageKind::Error);
        EXPECT_EQ(
            messages.messages[0].text,
            QStringLiteral("Zalvo ya se está ejecutando en la carpeta %1, donde están los archivos de datos "
                           "a los que enlaza esta carpeta. Ciérrelo antes de abrir otra copia.")
                .arg(QDir::toNativeSeparators(QDir(shared.path()).absolutePath())));
        // The lock is a temporary object, released at the end of this statement, so it does not
        // stand in the way of the start below.
        EXPECT_TRUE(FolderLock(folder.path()).tryLock()); // nothing held after a refusal
        // A temporary file may belong to a save in progress, so it is left alone until the folder
        // has been taken.
        EXPECT_TRUE(QFile::exists(
            QDir(shared.path()).filePath(QStringLiteral(".Movimientos.DATA.zalvo-tmp-d4e5f6"))));
    }
    EXPECT_EQ(readAll(real), three);

    // The writer's lock went away with its block, so the same call now succeeds.
    const auto program = CopiesProgram::start(folder.path().toStdString());
    ASSERT_NE(program, nullptr);
    // The program has to hold the shared folder too, or a writer there could change the file
    // during a restore.
    EXPECT_FALSE(FolderLock(shared.path()).tryLock());
    EXPECT_FALSE(
        QFile::exists(QDir(folder.path()).filePath(QStringLiteral(".Productos.DATA.zalvo-tmp-a1b2c3"))));
    EXPECT_FALSE(
        QFile::exists(QDir(shared.path()).filePath(QStringLiteral(".Movimientos.DATA.zalvo-tmp-d4e5f6"))));
    auto* list = program->window().findChild<QTreeWidget*>(QStringLiteral("ListaCopias"));
    ASSERT_EQ(list->topLevelItemCount(), 1);
    list->setCurrentItem(list->topLevelItem(0));
    program->window().findChild<QPushButton*>(QStringLiteral("BotonRestaurar"))->click();
    // The restored bytes have to arrive in the shared folder, reached through the link.
    EXPECT_EQ(
        readAll(real),
        readAll(QDir(folder.path()).filePath(QStringLiteral("copias/Movimientos-2026-12-14T09-00-00.DATA"))));
    // Replacing the link by a regular file would leave the two folders with separate data, so the
    // restore has to write to its target.
    EXPECT_TRUE(QFileInfo(data()).isSymLink());
}

// zalvo-copias works in any folder the system accepts, also one whose name is not UTF-8.
TEST_F(CopiesWindowTest, ZalvoCopiasWorksInAFolderWhoseNameIsNotUtf8) {
    // The bytes F1 and FF do not form valid UTF-8. A std::filesystem::path keeps them as they are,
    // while a QString could not give the same name back.
    const std::filesystem::path odd = std::filesystem::path(folder.path().toStdString()) / "granja-\xF1\xFF";
    std::filesystem::create_directories(odd / "copias");
    {
        TMemTable movements("TablaMovimientos");
        movements.addFields(RecordLayouts::movement());
        movements.Open();
        // The same table is saved twice: empty as the copy, then with one movement as the data
        // file. That gives the difference 0 - 1 = -1 expected below.
        SaveTextFile(movements, (odd / "copias" / "Movimientos-2026-12-14T09-00-00.DATA").string(), keeper);
        movements.Append();
        movements.FieldByName("TIPO").SetAsString("G");
        movements.Post();
        SaveTextFile(movements, (odd / "Movimientos.DATA").string(), keeper);
    }
    {
        // The path is passed on as it is, without a detour through QString.
        const auto program = CopiesProgram::start(odd);
        ASSERT_NE(program, nullptr) << (messages.messages.empty() ? ""
                                                                  : messages.messages[0].text.toStdString());
        EXPECT_TRUE(std::filesystem::is_regular_file(odd / ".zalvo.lock"));
        auto* list = program->window().findChild<QTreeWidget*>(QStringLiteral("ListaCopias"));
        ASSERT_EQ(list->topLevelItemCount(), 1);
        EXPECT_EQ(list->topLevelItem(0)->text(3), QStringLiteral("-1"));
        list->setCurrentItem(list->topLevelItem(0));
        program->window().findChild<QPushButton*>(QStringLiteral("BotonRestaurar"))->click();
        EXPECT_TRUE(messages.messages.back().text.startsWith(QStringLiteral("Restaurada la copia")))
            << messages.messages.back().text.toStdString();
        // The restore kept the version it replaced, so the list grows from one copy to two.
        EXPECT_EQ(list->topLevelItemCount(), 2);
    }
    // The program is destroyed at the end of the block above, which releases the lock and removes
    // its file.
    EXPECT_FALSE(std::filesystem::exists(odd / ".zalvo.lock"));
    std::filesystem::remove_all(odd); // QTemporaryDir cannot spell its name
}

// Copies of one minute differ only at the end of their names: the Copia column shows each whole name,
// in the window or by scrolling sideways, never cut to the window's width.
TEST_F(CopiesWindowTest, TheCopyColumnShowsTheWholeName) {
    saveWith(1);
    saveWith(2);
    const QDir copies(QDir(folder.path()).filePath(QStringLiteral("copias")));
    // Two saves leave one copy, whose name includes details of the version, so it is looked up
    // instead of being spelled out here.
    const QStringList kept = copies.entryList({QStringLiteral("*.DATA")}, QDir::Files);
    ASSERT_FALSE(kept.isEmpty());
    // The longest kind of name: the version a restore replaced.
    const QString longest = QStringLiteral("Movimientos-2026-12-15T09-30-00-antes-de-restaurar.DATA");
    // Copying a kept file gives the long name valid contents, so the row is listed like those of
    // other copies.
    ASSERT_TRUE(QFile::copy(copies.filePath(kept[0]), copies.filePath(longest)));

    CopiesWindow window(folder.path(), keeper);
    window.show();
    // The layout has to be done before section sizes and scroll ranges mean anything.
    QApplication::processEvents();
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("ListaCopias"));
    ASSERT_NE(list, nullptr);
    constexpr int copyColumn = 5;
    // The column number is fixed here, so its heading is checked first; a moved column then fails
    // at this line and not with a puzzling width.
    ASSERT_EQ(list->headerItem()->text(copyColumn), QStringLiteral("Copia"));
    bool longestShown = false;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        longestShown = longestShown || item->text(copyColumn) == longest;
        // This is the width of the text alone, without cell margins, so it is the least the column
        // may have.
        const int needed = list->fontMetrics().horizontalAdvance(item->text(copyColumn));
        EXPECT_GE(list->header()->sectionSize(copyColumn), needed) << item->text(copyColumn).toStdString();
    }
    EXPECT_TRUE(longestShown);
    // The column's end is in the window, or reached by the horizontal scroll bar.
    const int end = list->header()->sectionPosition(copyColumn) + list->header()->sectionSize(copyColumn);
    // If the column ends at 900 in a viewport 600 wide, the scroll bar has to reach at least 300
    // to bring the end into view.
    EXPECT_TRUE(end <= list->viewport()->width() ||
                list->horizontalScrollBar()->maximum() >= end - list->viewport()->width())
        << end << " " << list->viewport()->width();
}
