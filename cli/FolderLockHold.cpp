#include "cli/FolderLockHold.h"

#include <filesystem>

#include "app/WriterLocks.h"

namespace {

class ProgramLockHold : public FolderHold {
public:
    explicit ProgramLockHold(const std::filesystem::path& folder) : locks(folder) {}
    WriterLocks locks;
};

} // namespace

std::unique_ptr<FolderHold> takeFolderWithProgramLock(std::string& refusal) {
    // The name as the system has it: any name works, also one that is not UTF-8.
    auto hold = std::make_unique<ProgramLockHold>(std::filesystem::current_path());
    if (hold->locks.tryLock())
        return hold;
    refusal = (hold->locks.refusedByAnotherCopy()
                   ? QStringLiteral("La carpeta %1 está en uso por otra copia de Zalvo; ciérrela y vuelva a "
                                    "intentarlo. No se ha guardado nada.")
                         .arg(hold->locks.refusedFolder())
                   : hold->locks.refusalMessage() + QStringLiteral(". No se ha guardado nada."))
                  .toStdString();
    return nullptr;
}
