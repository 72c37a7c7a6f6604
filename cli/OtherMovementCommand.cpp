/*
 * Turns the command's arguments into one dated entry, loads the movements table and hands both to
 * recordOtherMovement. The arguments are parsed first, so an error thrown there comes before any
 * loading.
 */
#include "cli/OtherMovementCommand.h"

#include "cli/Commands.h"
#include "cli/EntryArguments.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "entries/core/OtherMovementStep.h"

int recordOtherMovementCommand(CommandContext& context, const FileText& typeCode) {
    const auto entry =
        EntryArguments::datedEntry(context.args, "FECHA DESCRIPCION IMPORTE", "La descripción");
    TMemTable movements("TablaMovimientos");
    EntryArguments::loadMovements(movements);
    recordOtherMovement(movements, entry.date, entry.text, entry.amount, typeCode, DataFiles::Movements,
                        context.keeper);
    return exitOk;
}
