/*
 * Drives a TMemTable through its editing states, storage places, sort order, cursor moves,
 * notifications and transactions. A record has two positions that must not be mixed up: its row,
 * which follows insertion or the sort, and its storage place, which stays put until Pack and is
 * reused after a delete. Most tests open a table with a fixed layout, append products by name, and
 * then compare the names in row order or the place of the current record. The transaction tests
 * compare a rolled back table with a twin that was never changed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TableFixtures.h"
#include "data/Errors.h"
#include "data/TableTransaction.h"

#include <functional>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Returns the message as a string copy, since what() is not valid once the exception is gone. The
// fixed text for the case without an error makes a comparison with an expected message fail
// visibly.
template <typename F> std::string errorOf(F&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(RecordTableStates, EditOnAnEmptyTableStartsAnInsert) {
    auto table = openTable(RecordLayouts::product());
    table->Edit();
    EXPECT_EQ(table->State(), TDataSetState::dsInsert);
    table->FieldByName("NOMBRE").SetAsString("Trigo");
    table->Post();
    EXPECT_EQ(table->RecordCount(), 1);
    EXPECT_EQ(table->State(), TDataSetState::dsBrowse);
}

// Edit during an insert must change nothing: the state stays dsInsert and the typed name survives.
// Avena is there so that a wrong Edit would have an existing record to fall on.
TEST(RecordTableStates, EditRightAfterAppendKeepsTheNewRecordPending) {
    auto table = openTable(RecordLayouts::product());
    appendProduct(*table, "Avena");
    table->Append();
    table->FieldByName("NOMBRE").SetAsString("Trigo");
    table->Edit();
    EXPECT_EQ(table->State(), TDataSetState::dsInsert);
    EXPECT_EQ(table->FieldByName("NOMBRE").AsString().bytes(), "Trigo");
    table->Post();
    EXPECT_THAT(columnValues(*table), ElementsAre("Avena", "Trigo"));
}

TEST(RecordTableStates, ClosedTableRefusesOperationsAndReadsNull) {
    TMemTable table("TablaMovimientos");
    // The fields exist but the table is not opened, so the errors below come from the closed state
    // and not from an unknown field.
    table.addFields(RecordLayouts::movement());
    const std::string closed =
        "TablaMovimientos: No se puede realizar esta operación en una fuente de datos cerrada";
    EXPECT_EQ(errorOf([&] { table.Append(); }), closed);
    EXPECT_EQ(errorOf([&] { table.Insert(); }), closed);
    EXPECT_EQ(errorOf([&] { table.Edit(); }), closed);
    EXPECT_EQ(errorOf([&] { table.Delete(); }), closed);
    EXPECT_EQ(errorOf([&] { table.Refresh(); }), closed);
    EXPECT_EQ(errorOf([&] { table.First(); }), closed);
    EXPECT_EQ(errorOf([&] { table.Next(); }), closed);
    EXPECT_TRUE(table.FieldByName("DESC").IsNull());
    table.FieldByName("DESC").SetAsString("ignored"); // no effect, no error
    EXPECT_TRUE(table.FieldByName("DESC").IsNull());
}

TEST(RecordTableStates, ErrorsNameTheTableAndLeaveItsState) {
    auto table = openTable(RecordLayouts::product(), "TablaProductos");
    EXPECT_EQ(errorOf([&] { table->Post(); }),
              "TablaProductos: La fuente de datos no está en modo de edición o inserción");
    EXPECT_EQ(errorOf([&] { table->Delete(); }),
              "TablaProductos: No se puede realizar esta operación en una fuente de datos vacía");
    EXPECT_EQ(errorOf([&] { table->DropFields(); }),
              "TablaProductos: No se puede realizar esta operación en una fuente de datos abierta");
    // The refused DropFields must not have removed any field before it failed.
    EXPECT_EQ(table->FieldCount(), 2);
    appendProduct(*table, "Trigo");
    EXPECT_EQ(errorOf([&] { table->FieldByName("NOMBRE").SetAsString("x"); }),
              "TablaProductos: Dataset is not in edit mode.");
    EXPECT_THAT(errorOf([&] { table->FieldByName("PRECIO"); }), HasSubstr("PRECIO"));
    EXPECT_THAT(errorOf([&] { table->FieldByName("PRECIO"); }), HasSubstr("TablaProductos: "));
    // Comparing addresses shows that the lookup ignores case and hands out the same field object
    // both times.
    EXPECT_EQ(&table->FieldByName("nombre"), &table->FieldByName("NOMBRE"));
}

TEST(RecordTableStates, EmptyingByCloseDropFieldsOpenKeepsTheLayout) {
    auto table = openTable(RecordLayouts::movement());
    table->Append();
    table->FieldByName("DESC").SetAsString("Trigo");
    table->Post();
    table->Close();
    // DropFields removes the fields but not the definitions, from which the next Open creates the
    // fields again.
    table->DropFields();
    table->Open();
    EXPECT_TRUE(table->Active());
    EXPECT_EQ(table->RecordCount(), 0);
    ASSERT_EQ(table->FieldCount(), 7);
    EXPECT_EQ(table->FieldDefs(), RecordLayouts::movement());
    EXPECT_EQ(table->Fields(2).FieldName(), "DESC");
    EXPECT_EQ(table->Fields(2).Size(), 40);
    // Fields the table created for itself go with the next close; the definitions stay.
    table->Close();
    EXPECT_EQ(table->FieldCount(), 0);
    table->Open();
    EXPECT_EQ(table->FieldCount(), 7);
}

TEST(RecordTableStorage, AppendAfterDeleteReusesTheVacatedPlace) {
    auto table = openTable(RecordLayouts::product());
    for (const char* name : {"A", "B", "C"})
        appendProduct(*table, name);
    table->moveTo(1);
    table->Delete();
    EXPECT_EQ(currentName(*table), "C"); // the following record becomes current
    appendProduct(*table, "D");
    EXPECT_THAT(columnValues(*table), ElementsAre("A", "C", "D"));
    // The places are listed in storage order. In row order A, C, D they would read 0, 2, 1.
    EXPECT_THAT(table->storagePlaces(), ElementsAre(0u, 1u, 2u));
    // Storage order is A, D, C: D sits in B's old place.
    table->moveTo(2);
    EXPECT_EQ(table->placeOfCurrent(), 1u);
}

TEST(RecordTableStorage, MostRecentlyVacatedPlaceIsReusedFirst) {
    auto table = openTable(RecordLayouts::product());
    for (const char* name : {"A", "B", "C", "D"})
        appendProduct(*table, name);
    table->moveTo(0);
    table->Delete(); // place 0
    // With A gone the rows are B, C, D, so row 1 is C.
    table->moveTo(1);
    table->Delete(); // C, place 2
    appendProduct(*table, "E");
    EXPECT_EQ(table->placeOfCurrent(), 2u);
    appendProduct(*table, "F");
    EXPECT_EQ(table->placeOfCurrent(), 0u);
    appendProduct(*table, "G");
    // Both gaps are used up and places 0 to 3 have been given out, so the next new place is 4.
    EXPECT_EQ(table->placeOfCurrent(), 4u);
}

TEST(RecordTableStorage, PackRenumbersAndNewRecordsGoLast) {
    auto table = openTable(RecordLayouts::product());
    for (const char* name : {"A", "B", "C", "D"})
        appendProduct(*table, name);
    table->moveTo(1);
    table->Delete();
    // Row 1 is now C, because the rows closed up after B was deleted. A and D remain, in places 0
    // and 3.
    table->moveTo(1);
    table->Delete();
    table->Pack();
    EXPECT_THAT(table->storagePlaces(), ElementsAre(0u, 1u));
    // Pack also moves the cursor: D was current before it, the first record is current after it.
    EXPECT_EQ(currentName(*table), "A");
    appendProduct(*table, "E");
    // Pack forgets the vacated places 1 and 2 of the old numbering; E gets 2 because two records
    // remain, not because that place was vacant.
    EXPECT_EQ(table->placeOfCurrent(), 2u);
    table->Delete();
    EXPECT_THAT(columnValues(*table), ElementsAre("A", "D"));
}

TEST(RecordTableStorage, PlaceNumbersRunOutAtTheLimitAndCloseRestartsThem) {
    auto table = openTable(RecordLayouts::product(), "TablaProductos");
    // One place number is left below the limit: the first append takes it and the second has none.
    table->setNextPlaceForTesting(TMemTable::placeLimit - 1);
    appendProduct(*table, "last");
    table->Append();
    EXPECT_EQ(errorOf([&] { table->Post(); }),
              "Bookmark counter is out of range. Please close and reopen table.");
    // The failed Post leaves the new record pending instead of dropping it.
    EXPECT_EQ(table->State(), TDataSetState::dsInsert);
    table->Close();
    table->Open();
    appendProduct(*table, "again");
    EXPECT_EQ(table->placeOfCurrent(), 0u);
}

TEST(RecordTableOrder, InsertGoesBeforeTheCurrentRecordInRowOrder) {
    auto table = openTable(RecordLayouts::product());
    for (const char* name : {"A", "B", "C"})
        appendProduct(*table, name);
    table->moveTo(1);
    table->Insert();
    // A new record goes in at the cursor's row, here 1, and pushes B to row 2 when it is posted.
    EXPECT_EQ(table->pendingInsertIndex(), 1);
    table->FieldByName("NOMBRE").SetAsString("X");
    table->Post();
    EXPECT_THAT(columnValues(*table), ElementsAre("A", "X", "B", "C"));
    EXPECT_EQ(currentName(*table), "X");
}

TEST(RecordTableOrder, CaseInsensitiveSortUsesSpanishCollation) {
    auto table = openTable(RecordLayouts::product());
    table->setSortFields("NOMBRE");
    for (const char* name : {"trigo", "Avena", "ma\xEDz"})
        appendProduct(*table, name);
    table->moveTo(0);
    table->SortDefault(mtcoCaseInsensitive);
    EXPECT_THAT(columnValues(*table), ElementsAre("Avena", "ma\xEDz", "trigo"));
    // The sort moves trigo from row 0 to row 2 and the cursor goes with it.
    EXPECT_EQ(currentName(*table), "trigo"); // the current record stays current
    appendProduct(*table, "Cebada");
    // Cebada lands in row 1 while the cursor goes to row 3. Code that reads the current record
    // after an append to a sorted table may therefore see another record than the one it added.
    EXPECT_THAT(columnValues(*table), ElementsAre("Avena", "Cebada", "ma\xEDz", "trigo"));
    // After an append the cursor is at the last position of the sort.
    EXPECT_EQ(currentName(*table), "trigo");
    table->Close();
    table->Open();
    EXPECT_FALSE(table->hasDefaultSort());
}

TEST(RecordTableOrder, SortKeepsNullFirstAndHonoursDescending) {
    auto table = openTable(RecordLayouts::product());
    table->setSortFields("NOMBRE");
    appendProduct(*table, "b");
    table->Append();
    // Setting another field gives the record some content while its sort field stays NULL;
    // columnValues shows that NULL as an empty string.
    table->FieldByName("TIPO").SetAsString("K"); // NOMBRE stays NULL
    table->Post();
    appendProduct(*table, "A");
    appendProduct(*table, "\xC1guila"); // Águila sorts with A, after plain "A"
    table->SortDefault(mtcoCaseInsensitive);
    // Plain byte order would put b (0x62) before \xC1, so this result depends on the collation.
    EXPECT_THAT(columnValues(*table), ElementsAre("", "A", "\xC1guila", "b"));
    table->SortDefault(mtcoCaseInsensitive | mtcoDescending);
    // Descending reverses the whole order, so the NULL name comes last.
    EXPECT_THAT(columnValues(*table), ElementsAre("b", "\xC1guila", "A", ""));
}

TEST(RecordTableOrder, OptionsSetAfterASortWaitForTheNextSort) {
    auto table = openTable(RecordLayouts::product());
    table->setSortFields("NOMBRE");
    for (const char* name : {"Avena", "Trigo"})
        appendProduct(*table, name);
    table->SortDefault(mtcoCaseInsensitive);
    // Only a sort takes new options; until then records keep going where the built one puts them.
    table->setSortOptions(mtcoCaseInsensitive | mtcoDescending);
    appendProduct(*table, "Cebada");
    EXPECT_THAT(columnValues(*table), ElementsAre("Avena", "Cebada", "Trigo"));
    // SortOptions returns the options stored by setSortOptions, and this sort is the one that
    // applies them.
    table->SortDefault(table->SortOptions());
    EXPECT_THAT(columnValues(*table), ElementsAre("Trigo", "Cebada", "Avena"));
}

TEST(RecordTableOrder, EditedRecordMovesToItsNewPlaceInTheSort) {
    auto table = openTable(RecordLayouts::product());
    table->setSortFields("NOMBRE");
    for (const char* name : {"Avena", "Cebada", "Trigo"})
        appendProduct(*table, name);
    table->SortDefault(mtcoCaseInsensitive);
    table->moveTo(0);
    table->Edit();
    table->FieldByName("NOMBRE").SetAsString("Zanahoria");
    table->Post();
    EXPECT_THAT(columnValues(*table), ElementsAre("Cebada", "Trigo", "Zanahoria"));
    EXPECT_EQ(table->currentIndex(), 0); // the cursor keeps its position
    // The edited record is now in row 2, so position 0 holds a different one. A caller that goes
    // on changing the current record after such a Post would change Cebada.
    EXPECT_EQ(currentName(*table), "Cebada");
}

TEST(RecordTableCursor, NextAtTheLastRecordSetsEofAndStays) {
    auto table = openTable(RecordLayouts::product());
    table->First();
    // On an empty table First reports the end at once, so a loop that runs until Eof does not
    // start.
    EXPECT_TRUE(table->Eof());
    appendProduct(*table, "A");
    appendProduct(*table, "B");
    table->First();
    EXPECT_FALSE(table->Eof());
    table->Next();
    // Standing on the last record is not yet Eof; only a Next that cannot move sets it. A loop
    // that runs until Eof therefore still handles B.
    EXPECT_FALSE(table->Eof());
    table->Next();
    EXPECT_TRUE(table->Eof());
    EXPECT_EQ(currentName(*table), "B");
    table->Prior();
    // The first Prior goes from B to A; this one cannot move, which is what sets Bof.
    table->Prior();
    EXPECT_TRUE(table->Bof());
    EXPECT_EQ(currentName(*table), "A");
}

TEST(RecordTableCursor, MovingEndsAPendingEditByPostingOrCancelling) {
    auto table = openTable(RecordLayouts::product());
    appendProduct(*table, "A");
    appendProduct(*table, "B");
    table->First();
    table->Edit();
    table->FieldByName("NOMBRE").SetAsString("A2");
    table->Next(); // changed: posted
    EXPECT_THAT(columnValues(*table), ElementsAre("A2", "B"));
    table->Append();
    table->First(); // untouched new record: cancelled
    EXPECT_EQ(table->RecordCount(), 2);
    table->Append();
    table->FieldByName("NOMBRE").SetAsString("C");
    // Refresh ends a pending record as a move does: it has been changed, so it is posted.
    table->Refresh();
    EXPECT_THAT(columnValues(*table), ElementsAre("A2", "B", "C"));
}

TEST(RecordTableCursor, DeletingTheLastRecordMakesTheNewLastCurrent) {
    auto table = openTable(RecordLayouts::product());
    appendProduct(*table, "A");
    appendProduct(*table, "B");
    table->Last();
    table->Delete();
    EXPECT_EQ(currentName(*table), "A");
    table->Delete();
    EXPECT_TRUE(table->Eof());
    // An index of -1 means that there is no current record.
    EXPECT_EQ(table->currentIndex(), -1);
}

TEST(RecordTableNotifications, SuspendedWhileControlsAreDisabledThenSentOnce) {
    auto table = openTable(RecordLayouts::product());
    RecordingObserver observer;
    // The table gets the observer's address, so the observer must be removed before it is
    // destroyed.
    table->addObserver(&observer);
    table->DisableControls();
    appendProduct(*table, "A");
    appendProduct(*table, "B");
    EXPECT_TRUE(observer.events.empty());
    table->EnableControls();
    // Two appends with controls disabled give a single Data event, sent when they are enabled
    // again.
    EXPECT_THAT(observer.events, ElementsAre(TableEvent::Data));
    observer.events.clear();
    table->Edit();
    table->FieldByName("NOMBRE").SetAsString("C");
    // Edit sends the State event and the assignment to the field sends the Record event.
    EXPECT_THAT(observer.events, ElementsAre(TableEvent::State, TableEvent::Record));
    table->removeObserver(&observer);
    table->Cancel();
    // The count is still 2 because the observer was removed before Cancel.
    EXPECT_EQ(observer.events.size(), 2u);
}

} // namespace

namespace {

// Where the next records go: the vacated places, most recent first, then new ones.
std::string placesTakenNext(TMemTable& table) {
    // Drops a pending record first, so that the appends below do not post it.
    table.Cancel();
    std::string text;
    for (const char* name : {"Y1", "Y2", "Y3"}) {
        appendProduct(table, name);
        text += std::to_string(table.placeOfCurrent()) + " ";
    }
    return text + describeTable(table);
}

// A catalogue sorted by name with vacated places, the cursor on its third product.
std::unique_ptr<TMemTable> sortedCatalogueWithGaps() {
    auto table = openTable(RecordLayouts::product());
    table->setSortFields("NOMBRE");
    for (const char* name : {"trigo", "Avena", "maíz", "Cebada", "Centeno", "Mijo"})
        appendProduct(*table, name);
    table->SortDefault(mtcoCaseInsensitive);
    table->moveTo(1);
    table->Delete(); // Cebada
    table->moveTo(3);
    table->Delete(); // Mijo
    table->moveTo(2);
    return table;
}

// Unsorted, without gaps, and with the cursor on Avena in the middle, so that an insert, an edit
// or a delete has neighbours on both sides.
std::unique_ptr<TMemTable> catalogueInRowOrder() {
    auto table = openTable(RecordLayouts::product());
    for (const char* name : {"trigo", "Avena", "maíz"})
        appendProduct(*table, name);
    table->moveTo(1);
    return table;
}

TEST(RecordTableTransaction, RollbackPutsEveryChangeBackExactly) {
    struct Case {
        const char* name;
        // Called twice for each case, so it has to build the same table each time.
        std::function<std::unique_ptr<TMemTable>()> make;
        std::function<void(TMemTable&)> change;
    };
    const auto editCurrent = [](TMemTable& t, const char* name) {
        t.Edit();
        t.FieldByName("NOMBRE").SetAsString(FileText::fromBytes(name));
        t.Post();
    };
    const Case cases[] = {
        {"append", sortedCatalogueWithGaps, [](TMemTable& t) { appendProduct(t, "Zanahoria"); }},
        {"append in row order", catalogueInRowOrder, [](TMemTable& t) { appendProduct(t, "Zanahoria"); }},
        {"insert in row order", catalogueInRowOrder,
         [](TMemTable& t) {
             t.Insert();
             t.FieldByName("NOMBRE").SetAsString("Alfalfa");
             t.Post();
         }},
        {"edit moves within the sort", sortedCatalogueWithGaps,
         [&](TMemTable& t) { editCurrent(t, "Arroz"); }},
        {"edit twice, then append", catalogueInRowOrder,
         [&](TMemTable& t) {
             editCurrent(t, "Avena negra");
             // Rollback must return to Avena, the name before the first edit, and not to Avena
             // negra, the name before this one.
             editCurrent(t, "Avena blanca");
             appendProduct(t, "Zanahoria");
         }},
        {"delete", sortedCatalogueWithGaps, [](TMemTable& t) { t.Delete(); }},
        {"delete then append into the vacated place", catalogueInRowOrder,
         [](TMemTable& t) {
             t.Delete();
             // Zanahoria takes place 1, just vacated by Avena, so the rollback has to put an old
             // record back into a place that was used again in the meantime.
             appendProduct(t, "Zanahoria");
             t.First();
             t.Delete();
         }},
        {"append into an old gap, then delete it", sortedCatalogueWithGaps,
         [](TMemTable& t) {
             appendProduct(t, "Zanahoria");
             // Zanahoria took gap 5 and, sorting last, is the current record deleted here. The
             // rows are then as at the start, but the cursor is on trigo instead of maíz.
             t.Delete();
         }},
        {"sort again descending", sortedCatalogueWithGaps,
         [](TMemTable& t) { t.SortDefault(mtcoDescending); }},
        {"left pending", catalogueInRowOrder,
         [](TMemTable& t) {
             t.Append();
             // The record is still pending when the transaction ends, and must be dropped, not
             // posted.
             t.FieldByName("NOMBRE").SetAsString("Zanahoria");
         }},
        {"pending at the start posted",
         [] {
             auto t = catalogueInRowOrder();
             // The edit is pending before the transaction begins. Rollback must bring back the
             // unposted edit with its K, not just the stored record.
             t->Edit();
             t->FieldByName("TIPO").SetAsString("K");
             return t;
         },
         [](TMemTable& t) { t.Post(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto table = c.make();
        // A twin that never sees a transaction shows which places the rolled back table should
        // hand out next.
        auto untouched = c.make();
        const std::string before = describeTable(*table);
        ASSERT_EQ(before, describeTable(*untouched));
        RecordingObserver observer;
        table->addObserver(&observer);
        {
            // There is no commit, so the end of this block rolls the changes back.
            TableTransaction transaction(*table);
            c.change(*table);
            // A change without effect would let the comparison after the rollback pass for
            // nothing.
            ASSERT_NE(describeTable(*table), before);
        }
        EXPECT_EQ(describeTable(*table), before);
        EXPECT_FALSE(observer.events.empty()); // bound controls redisplay what was put back
        table->removeObserver(&observer);
        // Compares the order in which gaps are reused and the next new place by really taking
        // them.
        EXPECT_EQ(placesTakenNext(*table), placesTakenNext(*untouched));
    }
}

TEST(RecordTableTransaction, CommitKeepsTheChangesAndOnlyOneIsOpenAtATime) {
    auto table = catalogueInRowOrder();
    {
        TableTransaction transaction(*table);
        appendProduct(*table, "Zanahoria");
        // The refused calls must leave the open transaction as it is, since the commit below still
        // has to work.
        EXPECT_THROW(table->BeginTransaction(), std::logic_error);
        EXPECT_THROW(table->Pack(), std::logic_error);
        EXPECT_THROW(table->Close(), std::logic_error);
        // After this the destructor of the transaction no longer undoes anything.
        transaction.commit();
    }
    EXPECT_FALSE(table->InTransaction());
    EXPECT_THAT(columnValues(*table), ElementsAre("trigo", "Avena", "maíz", "Zanahoria"));
    table->RollbackTransaction(); // nothing open: nothing happens
    EXPECT_EQ(table->RecordCount(), 4);
    // Pack and Close were refused above and must work again once the transaction is over.
    table->Pack();
    table->Close();
}

} // namespace
