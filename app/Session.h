#pragma once

#include "app/WindowRegistry.h"
#include "data/KeptCopies.h"
#include "runtime/WriterLocks.h"

#include <QString>

#include <filesystem>
#include <memory>

class TFZalvo;

// One run of the program on a working folder: it holds the folder's lock (and that of every folder where
// a data file linked from it really lives) and every window, and makes the main window FZalvo. Ending the
// session releases the locks. While it runs, a copy of a replaced data
// file that cannot be kept is told once, in a message box after the save.
class Session {
public:
    // Takes the folder and creates the windows (the main window first, hidden). When another copy holds
    // the folder, or its lock cannot be written, tells the user and returns nothing, having changed no file.
    static std::unique_ptr<Session> start(const QString& folder,
                                          WindowRegistry::Opener opener = WindowRegistry::showModal);
    // The folder as the system names it: any name works, also one that is not UTF-8.
    static std::unique_ptr<Session> start(const std::filesystem::path& folder,
                                          WindowRegistry::Opener opener = WindowRegistry::showModal);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    TFZalvo& mainWindow() { return *mainWindow_; }
    WindowRegistry& windows() { return windows_; }

private:
    Session(const std::filesystem::path& folder, WindowRegistry::Opener opener);

    WriterLocks locks_;
    CopyKeeper copyKeeper_; // every save of the run goes through it: the windows that save are handed it
    WindowRegistry windows_;
    std::unique_ptr<TFZalvo> mainWindow_;
};
