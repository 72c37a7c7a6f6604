#include "cli/FolderLockHold.h"

#include <filesystem>

#include "runtime/WriterLocks.h"

namespace {

class ProgramLockHold : public FolderHold {
public:
    explicit ProgramLockHold(const std::filesystem::path& folder) : locks(folder) {}
    WriterLocks locks;
};

// Who holds the folder, in the sentence "La carpeta … está en uso por …".
QString heldBy(const QString& holder) {
    if (holder == QStringLiteral("zalvo-cli"))
        return QStringLiteral("otra orden de zalvo-cli; espere a que termine");
    if (holder == QStringLiteral("zalvo-copias"))
        return QStringLiteral("zalvo-copias; ciérrelo");
    return QStringLiteral("otra copia de Zalvo; ciérrela");
}

} // namespace

std::unique_ptr<FolderHold> takeFolderWithProgramLock(std::string& refusal) {
    // The name as the system has it: any name works, also one that is not UTF-8.
    auto hold = std::make_unique<ProgramLockHold>(std::filesystem::current_path());
    if (hold->locks.holdForWriting())
        return hold;
    refusal =
        (hold->locks.refusedByAnotherCopy()
             ? QStringLiteral("La carpeta %1 está en uso por %2 y vuelva a intentarlo. No se ha guardado "
                              "nada.")
                   .arg(hold->locks.refusedFolder(), heldBy(hold->locks.refusedHolder()))
             : hold->locks.refusalMessage() + QStringLiteral(". No se ha guardado nada."))
            .toStdString();
    return nullptr;
}
