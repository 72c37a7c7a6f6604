#include "cli/OtherMovementCommand.h"

#include "cli/Commands.h"
#include "cli/EntryArguments.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "entries/core/OtherMovementStep.h"

int recordOtherMovementCommand(CommandContext& context, const FileText& typeCode) {
    using namespace EntryArguments;
    requireCount(context.args, 3, "FECHA DESCRIPCION IMPORTE");
    const std::string& date = dateText(context.args[0]);
    const FileText description = tableText(context.args[1], 40, "La descripción");
    const double amount = number(context.args[2]);
    TMemTable movements("TablaMovimientos");
    loadMovements(movements);
    recordOtherMovement(movements, date, description, amount, typeCode, DataFiles::Movements);
    return exitOk;
}
