#pragma once

class WindowRegistry;

// Registers every window of the program after the main window, in the order in which start-up
// creates them.
void registerProgramWindows(WindowRegistry& windows);
