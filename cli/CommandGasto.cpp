/*
 * Records an expense by running the shared recordOtherMovementCommand with MovementType::Expense.
 */
#include "cli/Commands.h"
#include "cli/OtherMovementCommand.h"
#include "data/RecordLayouts.h"

int runGasto(CommandContext& context) {
    return recordOtherMovementCommand(context, MovementType::Expense);
}
