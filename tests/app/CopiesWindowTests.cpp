#include "copies/CopiesWindow.h"
#include "data/KeptCopies.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "tests/widgets/MessageRecorder.h"
#include "widgets/Question.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CopiesWindowTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    MessageRecorder messages;
    std::chrono::system_clock::time_point now =
        std::chrono::sys_days{*makeDay(2026, 12, 15)} + std::chrono::hours(9);
    CopyKeeper keeper{[this] { return now; }};
    QStringList questions;
    bool answer = true;
    QuestionAnswerer previousAnswerer;

    void SetUp() override {
        CopyKeeper::replaceForProcess(&keeper);
        previousAnswerer = replaceQuestionAnswerer([this](const QString& question) {
            questions << question;
            return answer;
        });
    }
    void TearDown() override {
        CopyKeeper::replaceForProcess(nullptr);
        replaceQuestionAnswerer(previousAnswerer);
    }

    QString data() const { return QDir(folder.path()).filePath(QStringLiteral("Movimientos.DATA")); }

    // Saves the movement file with `count` expenses, an hour after the previous save.
    void saveWith(int count) {
        TMemTable movements("TablaMovimientos");
        movements.addFields(RecordLayouts::movement());
        movements.Open();
        for (int i = 0; i < count; ++i) {
            movements.Append();
            movements.FieldByName("TIPO").SetAsString("G");
            movements.Post();
        }
        movements.SaveTextFile(data().toStdString());
        now += std::chrono::hours(1);
    }
};

} // namespace

TEST_F(CopiesWindowTest, ListsTheCopiesAndRestoresTheChosenOneAfterAsking) {
    saveWith(1);
    const QByteArray one = readAll(data());
    saveWith(2);
    saveWith(3);
    const QByteArray three = readAll(data());

    CopiesWindow window(folder.path());
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("ListaCopias"));
    auto* restore = window.findChild<QPushButton*>(QStringLiteral("BotonRestaurar"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(restore, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // Newest first: the version with two movements, kept at the third save.
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("15/12/2026 11:00:00"));
    EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("2"));
    EXPECT_EQ(list->topLevelItem(0)->text(3), QStringLiteral("-1"));
    EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("1"));
    EXPECT_FALSE(restore->isEnabled());

    list->setCurrentItem(list->topLevelItem(1));
    ASSERT_TRUE(restore->isEnabled());
    answer = false;
    restore->click();
    EXPECT_EQ(readAll(data()), three);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].startsWith(
        QStringLiteral("¿Volver a la copia de Movimientos.DATA del 15/12/2026 10:00:00?")));

    answer = true;
    restore->click();
    EXPECT_EQ(readAll(data()), one);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text,
              QStringLiteral(
                  "Restaurada la copia del 15/12/2026 10:00:00 en Movimientos.DATA. La versión que había se "
                  "ha guardado como Movimientos-2026-12-15T12-00-00-antes-de-restaurar.DATA."));
    // The list now shows the copy the restore kept, with the three movements.
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("3"));
    EXPECT_EQ(list->topLevelItem(0)->text(3), QStringLiteral("+2"));
}

TEST_F(CopiesWindowTest, ADamagedOrCutCopyIsShownButCannotBeChosen) {
    saveWith(1);
    QDir(folder.path()).mkdir(QStringLiteral("copias"));
    QFile whole(data());
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const QByteArray cut = bytes.left(bytes.lastIndexOf("\"G\"") + 2); // inside the last record's "G"
    for (const auto& [name, bytes] :
         {std::pair{"copias/Movimientos-2026-01-01T08-00-00.DATA", QByteArray("basura")},
          std::pair{"copias/Movimientos-2026-01-02T08-00-00.DATA", cut}}) {
        QFile copy(QDir(folder.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(bytes);
    }
    CopiesWindow window(folder.path());
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("ListaCopias"));
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("cortada"));
    EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("dañada"));
    for (int row : {0, 1}) {
        list->setCurrentItem(list->topLevelItem(row));
        EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("BotonRestaurar"))->isEnabled());
    }
}
