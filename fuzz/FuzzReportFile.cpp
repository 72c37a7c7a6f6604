#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/Errors.h"
#include "reports/core/ReportFile.h"

// Any bytes offered as a saved report: refused with the program's message, or read whole. What reads
// must write back to a file that reads the same again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    LaidOutReport report;
    try {
        report = reportFromFileText(bytes, "informe.zinf");
    } catch (const ZalvoError&) {
        return 0;
    }
    const std::string written = reportFileText(report);
    const std::string again = reportFileText(reportFromFileText(written, "informe.zinf"));
    if (again != written)
        std::abort();
    return 0;
}
