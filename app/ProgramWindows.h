#pragma once

class CopyKeeper;
class WindowRegistry;

// Registers every window of the program after the main window, in the order in which start-up
// creates them. The windows that save keep the versions they replace through `keeper`.
void registerProgramWindows(WindowRegistry& windows, CopyKeeper& keeper);
