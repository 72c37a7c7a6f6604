/*
 * Shows or replaces the holder kept in the current folder. Without arguments it prints the stored
 * holder, or an example command if there is none. Otherwise the options fill a HolderInput, which
 * checkedHolder must accept before saveHolder receives it. The old holder is not read on that
 * path, so changing one value means giving all the required ones again.
 */
#include <ostream>

#include "cli/Commands.h"
#include "cli/EntryArguments.h"
#include "data/RecordLayouts.h"
#include "fiscal/core/FiscalCodes.h"
#include "fiscal/core/Holder.h"

namespace {

void show(const Holder& holder, std::ostream& out) {
    // Null when the stored code is not a known activity; the code is then printed without a name.
    const TaxCode* activity = FiscalCodes::findActivity(holder.activity);
    out << "NIF: " << holder.taxId << "\n"
        << "Nombre: " << holder.name.toUtf8() << "\n"
        << "Actividad: " << holder.activity << (activity ? " " : "") << (activity ? activity->name : "")
        << (holder.heading.empty() ? "" : ", epígrafe ") << holder.heading << "\n"
        << "IVA: "
        << (holder.vat == VatRegime::Reagp ? "reagp (régimen especial de agricultura, ganadería y pesca)"
                                           : "general")
        << "\n"
        << "IRPF: "
        << (holder.incomeTax == IncomeTaxMethod::Direct ? "directa (estimación directa)"
                                                        : "objetiva (estimación objetiva por módulos)")
        << "\n";
}

} // namespace

// Without options shows the holder; with them replaces it whole, or keeps nothing.
int runTitular(CommandContext& context) {
    if (context.args.empty()) {
        if (const auto holder = loadHolder("."))
            show(*holder, context.out);
        else
            context.out
                << "Todavía no hay titular: zalvo-cli titular --nif NIF --nombre \"APELLIDOS, NOMBRE\" "
                   "--actividad B01 --iva reagp|general --irpf directa|objetiva\n";
        return exitOk;
    }
    HolderInput input;
    // One flag for each required option. --epigrafe has none because it may be left out.
    bool seen[5] = {};
    const char* usage = "titular --nif NIF --nombre \"APELLIDOS, NOMBRE\" --actividad CÓDIGO [--epigrafe "
                        "CÓDIGO] --iva reagp|general --irpf directa|objetiva";
    for (std::size_t i = 0; i < context.args.size(); ++i) {
        const std::string& option = context.args[i];
        // Each option here takes a value, so one in last place is an error. The value is taken as
        // it stands, even if it begins with "--", and a repeated option keeps its last value.
        if (i + 1 >= context.args.size())
            throw UsageError(usage);
        const std::string& value = context.args[++i];
        if (option == "--nif") {
            input.taxId = value;
            seen[0] = true;
        } else if (option == "--nombre") {
            input.name = EntryArguments::tableText(value, 40, "El nombre del titular");
            seen[1] = true;
        } else if (option == "--actividad") {
            input.activity = value;
            seen[2] = true;
        } else if (option == "--epigrafe") {
            input.heading = value;
        } else if (option == "--iva") {
            input.vat = value;
            seen[3] = true;
        } else if (option == "--irpf") {
            input.incomeTax = value;
            seen[4] = true;
        } else {
            throw UsageError(usage);
        }
    }
    // Tracks whether the option was given and not what it holds, so an empty value passes here and
    // is left to checkedHolder.
    for (const bool given : seen)
        if (!given)
            throw UsageError(usage);
    // checkedHolder is evaluated before saveHolder is entered, so input it rejects by throwing
    // never reaches the write.
    saveHolder(".", checkedHolder(input), context.keeper);
    context.out << "Titular guardado en " << DataFiles::Holder << ".\n";
    return exitOk;
}
