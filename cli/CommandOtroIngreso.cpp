/*
 * Records other income by running the shared recordOtherMovementCommand with
 * MovementType::OtherIncome.
 */
#include "cli/Commands.h"
#include "cli/OtherMovementCommand.h"
#include "data/RecordLayouts.h"

int runOtroIngreso(CommandContext& context) {
    return recordOtherMovementCommand(context, MovementType::OtherIncome);
}
