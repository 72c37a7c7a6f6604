/*
 * Checks that MemTableModel presents a TMemTable faithfully to Qt views and writes cell edits back
 * through the table's fields. The main test runs a chain of table operations and, after each step,
 * compares the model's rows and texts with the table while QAbstractItemModelTester watches the
 * model's signals. Its findings arrive as Qt log messages, which a temporary message handler
 * collects for the test. The remaining tests cover text conversion, configured columns, setData
 * with accepted and refused texts, and what happens to a pending new row when the cursor leaves
 * it.
 */
#include "data/Windows1252.h"
#include "tests/widgets/BoundTable.h"
#include "tests/widgets/MessageRecorder.h"
#include "widgets/MemTableModel.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Collects what QAbstractItemModelTester reports instead of letting it pass unseen.
class ModelTesterLog {
public:
    // Keeps the handler that was active so the destructor can put it back; copying is ruled out
    // because a second destructor would restore it at the wrong time.
    ModelTesterLog() { previous_ = qInstallMessageHandler(&ModelTesterLog::record); }
    ModelTesterLog(const ModelTesterLog&) = delete;
    ModelTesterLog& operator=(const ModelTesterLog&) = delete;
    ~ModelTesterLog() { qInstallMessageHandler(previous_); }
    // Static because a Qt message handler is a plain function with no object to reach. The list
    // therefore outlives each log, and a test has to clear it before it starts.
    static QStringList& failures() {
        static QStringList list;
        return list;
    }

private:
    // Compares the category as text through QByteArray, since == on two char pointers would
    // compare addresses. While this handler is installed, other messages are dropped and not
    // passed on to the previous one.
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type != QtDebugMsg && context.category && QByteArray(context.category) == "qt.modeltest")
            failures().append(message);
    }
    QtMessageHandler previous_;
};

struct ModelFixture : ::testing::Test {
    std::unique_ptr<TMemTable> table = movementTable({"trigo", "avena", "cebada"});
    TDataSource source{*table};
    MemTableModel model{&source};

    TField& field(const char* name) { return table->FieldByName(name); }
    // Goes by field index because the model's columns need not follow the table's field order;
    // gives -1 when no column shows the field.
    int column(const char* name) {
        for (int c = 0; c < model.columnCount(); ++c)
            if (model.fieldOfColumn(c) == field(name).Index())
                return c;
        return -1;
    }
    QString cell(int row, const char* name) { return model.index(row, column(name)).data().toString(); }

    // Every row of the model shows what the table holds, the pending record in its place.
    void expectMirrorsTable() {
        // Row of a new record that is not posted yet, or negative if there is none. RecordCount
        // leaves that record out, hence the extra row expected below.
        const int pending = table->pendingInsertIndex();
        ASSERT_EQ(model.rowCount(), table->RecordCount() + (pending >= 0 ? 1 : 0));
        for (int row = 0; row < model.rowCount(); ++row) {
            // Rows below the pending one are shifted by one. With three records and a pending row
            // 1, row 0 is record 0, rows 2 and 3 are records 1 and 2, and row 1 has no stored
            // record.
            const int record = pending >= 0 && row > pending ? row - 1 : row;
            const bool isPending = row == pending;
            EXPECT_EQ(model.isPendingRow(row), isPending) << "row " << row;
            for (int c = 0; c < model.columnCount(); ++c) {
                const int f = model.fieldOfColumn(c);
                // A record being inserted or edited must show its unposted field values; textAt
                // would give the stored text, or for a pending row the text of another record.
                const bool showsPending =
                    isPending || (table->State() == TDataSetState::dsEdit && record == table->currentIndex());
                const FileText expected =
                    showsPending ? table->Fields(f).AsString() : table->textAt(record, f);
                EXPECT_EQ(model.index(row, c).data().toString().toStdString(), expected.toUtf8())
                    << "row " << row << " column " << c;
            }
        }
        EXPECT_EQ(model.currentRow(), pending >= 0 ? pending : table->currentIndex());
    }
};

TEST_F(ModelFixture, FollowsEveryTableOperationUnderTheModelTester) {
    ModelTesterLog log;
    ModelTesterLog::failures().clear();
    // Warning mode makes the tester log its findings instead of aborting. It is created after the
    // log so that its first checks are caught, and destroyed before the old handler returns.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);

    // The steps form one chain on the same table, so their order matters. Posting maiz and centeno
    // takes the count from 3 to 5, and the three plain deletes that follow bring it down to 2
    // before the append steps begin.
    const std::vector<std::pair<const char*, std::function<void(TMemTable&)>>> steps = {
        {"append", [](TMemTable& t) { t.Append(); }},
        {"type into the new record", [](TMemTable& t) { t.FieldByName("DESC").SetAsString("maiz"); }},
        {"post", [](TMemTable& t) { t.Post(); }},
        {"move to the second", [](TMemTable& t) { t.moveTo(1); }},
        {"insert before it", [](TMemTable& t) { t.Insert(); }},
        {"cancel the insert", [](TMemTable& t) { t.Cancel(); }},
        {"insert and post",
         [](TMemTable& t) {
             t.Insert();
             t.FieldByName("DESC").SetAsString("centeno");
             t.Post();
         }},
        {"edit", [](TMemTable& t) { t.Edit(); }},
        {"change while editing", [](TMemTable& t) { t.FieldByName("PESO").SetAsString("7"); }},
        {"cancel the edit", [](TMemTable& t) { t.Cancel(); }},
        {"delete in the middle", [](TMemTable& t) { t.Delete(); }},
        {"delete while editing",
         [](TMemTable& t) {
             t.Edit();
             t.Delete();
         }},
        {"last and delete the last",
         [](TMemTable& t) {
             t.Last();
             t.Delete();
         }},
        {"append then delete it (cancels)",
         [](TMemTable& t) {
             t.Append();
             t.Delete();
         }},
        {"append over an untouched append",
         [](TMemTable& t) {
             t.Append();
             t.Append();
         }},
        {"append over a typed append",
         [](TMemTable& t) {
             t.FieldByName("DESC").SetAsString("Alfalfa");
             t.Append();
         }},
        {"refresh cancels an untouched record", [](TMemTable& t) { t.Refresh(); }},
        {"sort",
         [](TMemTable& t) {
             t.setSortFields("DESC");
             t.SortDefault(mtcoCaseInsensitive);
         }},
        {"pack", [](TMemTable& t) { t.Pack(); }},
        {"load-like batch",
         [](TMemTable& t) {
             // The model is compared only after EnableControls, so it has to catch up with both
             // deletions at once.
             t.DisableControls();
             t.First();
             t.Delete();
             t.Delete();
             t.EnableControls();
         }},
        {"close", [](TMemTable& t) { t.Close(); }},
        {"open empty", [](TMemTable& t) { t.Open(); }},
        {"edit on an empty table inserts", [](TMemTable& t) { t.Edit(); }},
        {"post the only record",
         [](TMemTable& t) {
             t.FieldByName("DESC").SetAsString("uno");
             t.Post();
         }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step(*table);
        expectMirrorsTable();
        EXPECT_TRUE(ModelTesterLog::failures().isEmpty())
            << ModelTesterLog::failures().join(QLatin1Char('\n')).toStdString();
        // Cleared after each step so that one step's findings are not blamed on the next.
        ModelTesterLog::failures().clear();
    }
}

TEST_F(ModelFixture, ShowsFieldTextsUnderTheRegionalSettingsAsUnicode) {
    table->moveTo(0);
    table->Edit();
    // The literal is split because a hex escape takes in all hex digits that follow, and the e of
    // 'ejo' would become part of \xF1.
    field("DESC").SetAsString(FileText::fromBytes("Ma\xEDz a\xF1"
                                                  "ejo")); // Windows-1252 bytes as the table keeps them
    field("PRECIOTOT").SetAsString("1234,5");
    table->Post();
    EXPECT_EQ(cell(0, "DESC"), QStringLiteral("Maíz añejo"));
    EXPECT_EQ(cell(0, "FECHA"), QStringLiteral("01/01/2024"));
    EXPECT_EQ(cell(0, "PRECIOTOT"), QStringLiteral("1234,5"));
    EXPECT_EQ(cell(0, "VENDIDO"), QString()); // no value
    EXPECT_EQ(model.headerData(column("DESC"), Qt::Horizontal).toString(), QStringLiteral("DESC"));

    // The stored number is unchanged; only the decimal separator of its text turns from comma to
    // point.
    table->setSettings(RegionalSettings::fileConventions());
    table->Refresh();
    EXPECT_EQ(cell(0, "PRECIOTOT"), QStringLiteral("1234.5"));
}

TEST_F(ModelFixture, ConfiguredColumnsGiveTitlesAlignmentsAndReadOnlyCells) {
    // Data alignment comes before title alignment, and the final true makes the column read-only.
    // Where the data alignment is left open, as for FECHA and PESO, the checks below expect left
    // for the date and right for the number.
    TColumn tipo{"TIPO", QStringLiteral("Tipo"), 0, Qt::AlignHCenter, Qt::AlignLeft, true};
    TColumn fecha{"FECHA", QStringLiteral("Fecha")};
    TColumn peso{"PESO", QStringLiteral("Peso"), 60, {}, Qt::AlignRight};
    // Names a field the table does not have: the column still takes its place, so the count is 4,
    // but its cells cannot be edited.
    TColumn missing{"NOEXISTE", QStringLiteral("Nada")};
    model.setColumns({tipo, fecha, peso, missing});

    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Tipo"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(model.index(0, 0).data(Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignHCenter | Qt::AlignVCenter));
    EXPECT_EQ(model.index(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_EQ(model.index(0, 2).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("I"));

    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 3)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 0), QStringLiteral("V")));
    EXPECT_EQ(field("TIPO").AsString().bytes(), "I");

    model.setReadOnly(true);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(ModelFixture, WritingACellEditsThatRecordThroughTheField) {
    MessageRecorder messages;
    table->moveTo(0);
    // Row 2 is not the current one, so the write has to move the cursor there and start an edit
    // before it sets the field. The text arrives as Unicode and is kept as Windows-1252, where í
    // is the single byte ED. Nothing is posted yet.
    ASSERT_TRUE(model.setData(model.index(2, column("DESC")), QStringLiteral("Maíz")));
    EXPECT_EQ(table->State(), TDataSetState::dsEdit);
    EXPECT_EQ(table->currentIndex(), 2);
    EXPECT_EQ(field("DESC").AsString().bytes(), "Ma\xEDz");
    EXPECT_EQ(cell(2, "DESC"), QStringLiteral("Maíz"));

    // Another row posts this one first.
    ASSERT_TRUE(model.setData(model.index(0, column("PESO")), QStringLiteral("2,25")));
    EXPECT_EQ(table->textAt(2, field("DESC").Index()).bytes(), "Ma\xEDz");
    EXPECT_EQ(table->currentIndex(), 0);
    EXPECT_EQ(field("PESO").AsFloat(), 2.25);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ModelFixture, RewritingTheSameTextLeavesTheRecordUntouched) {
    table->Append();
    const int pendingRow = table->pendingInsertIndex();
    // DESC is already empty, so the write succeeds without marking the record as modified.
    // Otherwise an editor merely opened and closed would turn an untouched new row into one that
    // Refresh posts, giving 4 records.
    ASSERT_TRUE(model.setData(model.index(pendingRow, column("DESC")), QString()));
    EXPECT_FALSE(table->Modified());
    table->Refresh();
    EXPECT_EQ(table->RecordCount(), 3);
}

struct RefusedCase {
    const char* field;
    const char* typed;
    const char* message;
};

class ModelRefusal : public ModelFixture, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ModelRefusal, ARefusedTextIsReportedAndNothingIsStored) {
    const RefusedCase& c = GetParam();
    MessageRecorder messages;
    table->moveTo(1);
    const std::string before(field(c.field).AsString().bytes());
    // The write starts an edit on row 1 before the field refuses the text, which is why the state
    // below is dsEdit although the call returns false.
    EXPECT_FALSE(model.setData(model.index(1, column(c.field)), QString::fromUtf8(c.typed)));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(messages.messages[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(table->State(), TDataSetState::dsEdit); // still pending, as a grid leaves it
    EXPECT_FALSE(table->Modified());
    EXPECT_EQ(field(c.field).AsString().bytes(), before);
    // The edit is unmodified, so this ends it without changing the record; reading through textAt
    // then checks the stored text and not the edit's own values.
    table->Refresh();
    EXPECT_EQ(table->textAt(1, field(c.field).Index()).bytes(), before);
}

// '1.5' is refused because the comma is the decimal separator here, as in the '2,25' accepted
// above.
INSTANTIATE_TEST_SUITE_P(
    Fields, ModelRefusal,
    ::testing::Values(RefusedCase{"FECHA", "31/02/2024", "'31/02/2024' no es una fecha válida"},
                      RefusedCase{"FECHA", "mañana", "'mañana' no es una fecha válida"},
                      RefusedCase{"PESO", "1.5",
                                  "'1.5' no es un valor de coma flotante válido para el campo 'PESO'"}));

TEST_F(ModelFixture, LeavingAPendingNewRowPostsItOnlyWhenTypedInto) {
    table->moveTo(1);
    table->Insert(); // pending row 1, avena moves to row 2
    // Row 2 is avena only while the pending row exists. Dropping that row moves avena to index 1,
    // so the model must land on the record meant by the row; going to index 2 afterwards would
    // select cebada.
    model.makeCurrent(2);
    EXPECT_EQ(table->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(descriptions(*table), (std::vector<std::string>{"trigo", "avena", "cebada"}));
    EXPECT_EQ(field("DESC").AsString().bytes(), "avena");

    table->Insert(); // before avena again
    field("DESC").SetAsString("centeno");
    // This time the new record is posted at index 1, so avena really stays at index 2.
    model.makeCurrent(2);
    EXPECT_EQ(descriptions(*table), (std::vector<std::string>{"trigo", "centeno", "avena", "cebada"}));
    EXPECT_EQ(field("DESC").AsString().bytes(), "avena");
}

} // namespace
