/*
 * Starts the restore program in a fixed order: lock the folder, then build the window. The locks,
 * the copy keeper and the window live together in Parts, and start returns either a complete
 * program or nothing. window() may therefore dereference its pointer without a check.
 */
#include "copies/CopiesProgram.h"

#include "copies/CopiesWindow.h"
#include "data/KeptCopies.h"
#include "runtime/WriterLocks.h"
#include "widgets/MessageBox.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <optional>

// Members are destroyed in reverse order: the window goes first, then the keeper it refers to, and
// the locks last.
struct CopiesProgram::Parts {
    std::optional<WriterLocks> locks;
    CopyKeeper keeper{std::chrono::system_clock::now, [](const std::string& message) {
                          // Shown once the restore has finished, not in the middle of it.
                          const QString text = QString::fromStdString(message);
                          // The text is captured by value, because the message reference may be
                          // gone when the event loop runs this.
                          QMetaObject::invokeMethod(
                              QCoreApplication::instance(),
                              [text] { showMessage(MessageKind::Information, text); }, Qt::QueuedConnection);
                      }};
    std::unique_ptr<CopiesWindow> window;
};

CopiesProgram::CopiesProgram() : parts_(std::make_unique<Parts>()) {}

CopiesProgram::~CopiesProgram() = default;

std::unique_ptr<CopiesProgram> CopiesProgram::start(const std::filesystem::path& folder) {
    std::unique_ptr<CopiesProgram> program(new CopiesProgram());
    WriterLocks& locks = program->parts_->locks.emplace(folder);
    if (!locks.holdForWriting()) {
        showMessage(MessageKind::Error, locks.refusalMessage());
        return nullptr;
    }
    program->parts_->window = std::make_unique<CopiesWindow>(folder, program->parts_->keeper);
    return program;
}

CopiesWindow& CopiesProgram::window() {
    return *parts_->window;
}
