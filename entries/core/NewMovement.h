#pragma once

#include <string_view>

class TMemTable;

// A movement being appended: starts the record with its date and type; if the caller never reaches
// post(), the half-built record is cancelled so a failed entry leaves no trace in the table.
class NewMovement {
public:
    NewMovement(TMemTable& movements, std::string_view dateText, const char* typeCode);
    ~NewMovement();
    NewMovement(const NewMovement&) = delete;
    NewMovement& operator=(const NewMovement&) = delete;
    void post();

private:
    TMemTable& movements_;
    bool posted_ = false;
};
