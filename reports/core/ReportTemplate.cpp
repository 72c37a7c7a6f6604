/*
 * Band lookups scan in template order: the first match wins, null means none.
 */
#include "reports/core/ReportTemplate.h"

const ReportBand* ReportTemplate::findBand(BandKind kind) const {
    for (const ReportBand& band : bands)
        if (band.kind == kind)
            return &band;
    return nullptr;
}

// The pointer leads into `bands` and lasts until that vector changes.
const ReportBand* ReportTemplate::findBand(const std::string& bandName) const {
    for (const ReportBand& band : bands)
        if (band.name == bandName)
            return &band;
    return nullptr;
}
