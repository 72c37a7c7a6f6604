#include "cli/FolderLockHold.h"

#include <QDir>

#include "app/FolderLock.h"

namespace {

class ProgramLockHold : public FolderHold {
public:
    explicit ProgramLockHold(const QString& folder) : lock(folder) {}
    FolderLock lock;
};

} // namespace

std::unique_ptr<FolderHold> takeFolderWithProgramLock(std::string& refusal) {
    auto hold = std::make_unique<ProgramLockHold>(QDir::currentPath());
    if (hold->lock.tryLock())
        return hold;
    const QString folder = QDir::toNativeSeparators(hold->lock.folder());
    refusal = (hold->lock.error() == QLockFile::LockFailedError
                   ? QStringLiteral("La carpeta %1 está en uso por otra copia de Zalvo; ciérrela y vuelva a "
                                    "intentarlo. No se ha guardado nada.")
                         .arg(folder)
                   : hold->lock.refusalMessage() + QStringLiteral(". No se ha guardado nada."))
                  .toStdString();
    return nullptr;
}
