#include "app/Session.h"

#include "app/ProgramWindows.h"
#include "app/UnidadZalvo.h"
#include "data/SafeFile.h"
#include "widgets/MessageBox.h"

#include <QCoreApplication>

Session::Session(const QString& folder, WindowRegistry::Opener opener)
    : lock_(folder),
      copyKeeper_(std::chrono::system_clock::now,
                  [](const std::string& message) {
                      // Shown once the save has finished, not in the middle of it.
                      const QString text = QString::fromStdString(message);
                      QMetaObject::invokeMethod(
                          QCoreApplication::instance(), [text] { showMessage(MessageKind::Information, text); }, Qt::QueuedConnection);
                  }),
      windows_(std::move(opener))
{
    CopyKeeper::replaceForProcess(&copyKeeper_);
}

std::unique_ptr<Session> Session::start(const QString& folder, WindowRegistry::Opener opener)
{
    std::unique_ptr<Session> session(new Session(folder, std::move(opener)));
    if (!session->lock_.tryLock()) {
        showMessage(MessageKind::Error, session->lock_.refusalMessage());
        return nullptr;
    }
    // Only now that the folder is ours: a save killed half-way left its temporary file behind.
    removeLeftoverTempFiles(folder.toStdString());
    registerProgramWindows(session->windows_);
    session->mainWindow_ = std::make_unique<TFZalvo>(session->windows_);
    session->windows_.createAll(session->mainWindow_.get());
    return session;
}

Session::~Session()
{
    CopyKeeper::replaceForProcess(nullptr);
    // The other windows are shown over the main window; they go with it, the registry deletes what is left.
    mainWindow_.reset();
}
