/*
 * Reduces a sum expression to its field name: blanks are dropped, the SUM( ) frame is checked, and
 * a table prefix, if there is one, must match the bound table without regard to case. The field
 * name keeps its case.
 */
#include "reports/core/ReportExpression.h"

#include <algorithm>
#include <cctype>

#include "data/Errors.h"

namespace {

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string withoutBlanks(const std::string& text) {
    std::string out;
    for (const char c : text)
        if (c != ' ')
            out += c;
    return out;
}

} // namespace

SumExpression parseSumExpression(const std::string& expression, const std::string& dataSetName) {
    const std::string text = withoutBlanks(expression);
    const auto fail = [&] { throw ZalvoError("Expresión de informe no válida: " + expression); };
    if (text.size() < 6 || upper(text.substr(0, 4)) != "SUM(" || text.back() != ')')
        fail();
    // SUM(Tabla.PESO) has 15 characters, so the 10 from position 4 are taken: Tabla.PESO.
    const std::string argument = text.substr(4, text.size() - 5);
    const std::size_t dot = argument.find('.');
    std::string field = argument;
    if (dot != std::string::npos) {
        if (upper(argument.substr(0, dot)) != upper(dataSetName))
            fail();
        field = argument.substr(dot + 1);
    }
    // Refuses a second dot and nested parentheses.
    if (field.empty() || field.find_first_of(".()") != std::string::npos)
        fail();
    return {field};
}
