#pragma once

#include "data/ValueText.h"

// Today's date in the user's time zone, for the commands that pass "today" into a step.
Day localToday();
