#include "charts/core/YearBoxCoupling.h"

#include <cstdint>

#include "charts/core/ChartTables.h"

namespace {

// Characters, not bytes: a box may hold any text the user typed.
std::size_t characterCount(const std::string& utf8) {
    std::size_t count = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace

void anioDesdeChange(YearBoxes& boxes, const std::function<void()>& compute) {
    const std::string text = boxes.desdeText();
    if (!text.empty())
        boxes.setHastaText(std::to_string(std::int64_t{readYear(text)} + 9));
    // Read again: the nested handler of AnioHasta may have rewritten this box.
    if (characterCount(boxes.desdeText()) > 3)
        compute();
}

void anioHastaChange(YearBoxes& boxes, const std::function<void()>& compute) {
    const std::string text = boxes.hastaText();
    if (!text.empty())
        boxes.setDesdeText(std::to_string(std::int64_t{readYear(text)} - 9));
    if (characterCount(boxes.hastaText()) > 3)
        compute();
}
