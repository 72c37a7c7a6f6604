#pragma once

#include <string>

// The one expression the templates use: the sum of a field of the bound table, "SUM(Table.FIELD)".
struct SumExpression {
    std::string fieldName;
};

// Throws ZalvoError with the expression for anything else, or for another table than `dataSetName`.
SumExpression parseSumExpression(const std::string& expression, const std::string& dataSetName);
