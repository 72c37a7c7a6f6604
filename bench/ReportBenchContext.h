#pragma once

#include "data/ValueText.h"
#include "reports/core/ReportLayout.h"

// The layout context of every report benchmark: a fixed day, so the reports are the same in every run.
inline LayoutContext benchLayoutContext(const TextMeasurer& measurer) {
    LayoutContext context;
    context.today = *makeDay(2024, 5, 17);
    context.measurer = &measurer;
    return context;
}
