#include "entries/core/NewMovement.h"

#include "data/TMemTable.h"
#include "entries/core/EntryDate.h"

NewMovement::NewMovement(TMemTable& movements, std::string_view dateText, const char* typeCode)
    : movements_(movements) {
    movements_.Append();
    try {
        movements_.FieldByName("FECHA").SetAsDate(entryDate(dateText, movements_.Settings()));
        movements_.FieldByName("TIPO").SetAsString(typeCode);
    } catch (...) {
        movements_.Cancel();
        throw;
    }
}

NewMovement::~NewMovement() {
    if (!posted_)
        movements_.Cancel();
}

void NewMovement::post() {
    movements_.Post();
    posted_ = true;
}
