/*
 * Gives tests known records and scripted answers. movementTable fills an open table from a list of
 * descriptions, and descriptions reads that column back in row order, so a test can check which
 * records remain. QuestionRecorder replaces the question answerer for as long as it lives.
 */
#pragma once

#include <QStringList>

#include <memory>
#include <string>
#include <vector>

#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "widgets/Question.h"

// Helpers of the data-bound control tests: a movement table with a few records, and a hook that
// answers the Yes/No questions while recording them.

inline std::unique_ptr<TMemTable> movementTable(const std::vector<std::string>& descriptions) {
    // The record's position sets its day and weight: the third gets 03/01/2024 and 3,5. Pass at
    // most 31 descriptions, as January has no later day.
    auto table = std::make_unique<TMemTable>("TablaMovimientos");
    table->addFields(RecordLayouts::movement());
    table->Open();
    int day = 1;
    for (const std::string& description : descriptions) {
        table->Append();
        std::string date = day < 10 ? "0" : "";
        date += std::to_string(day);
        date += "/01/2024";
        table->FieldByName("FECHA").SetAsString(FileText::fromBytes(date));
        table->FieldByName("TIPO").SetAsString("I");
        table->FieldByName("DESC").SetAsString(FileText::fromBytes(description));
        table->FieldByName("PESO").SetAsString(FileText::fromBytes(std::to_string(day) + ",5"));
        table->Post();
        ++day;
    }
    // Appending leaves the table on the last record; tests start from the first.
    table->First();
    return table;
}

inline std::vector<std::string> descriptions(TMemTable& table) {
    std::vector<std::string> values;
    const int field = table.FieldByName("DESC").Index();
    values.reserve(table.RecordCount());
    for (int i = 0; i < table.RecordCount(); ++i)
        values.emplace_back(table.textAt(i, field).bytes());
    return values;
}

class QuestionRecorder {
public:
    // The hook is installed before answer_ is set, which works because the lambda reads answer_
    // only when a question arrives.
    explicit QuestionRecorder(bool answer)
        : previous_(replaceQuestionAnswerer([this](const QString& question) {
              questions.push_back(question);
              return answer_;
          })),
          answer_(answer) {}
    // Nested recorders must end in reverse order, or an ended one's hook is put back.
    ~QuestionRecorder() { replaceQuestionAnswerer(previous_); }
    // The hook holds this object's address, so a copy would not receive the questions.
    QuestionRecorder(const QuestionRecorder&) = delete;
    QuestionRecorder& operator=(const QuestionRecorder&) = delete;

    QStringList questions;

private:
    QuestionAnswerer previous_;
    bool answer_;
};
