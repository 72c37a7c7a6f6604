#pragma once

class TMemTable;

// How float values of the second table must relate to the first.
enum class FloatAgreement {
    Exact,        // bit for bit (==)
    SavedRounded, // the second holds the 15-digit value of the first, as a save and load give it
};

// Aborts with a description on standard error when the two tables differ in field definitions, the
// field properties a file carries, record count or any value.
void requireSameTables(const TMemTable& first, const TMemTable& second, FloatAgreement floats);
