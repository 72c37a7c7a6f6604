#include "app/Session.h"

#include "app/ProgramWindows.h"
#include "app/UnidadZalvo.h"
#include "widgets/MessageBox.h"

#include <QCoreApplication>

#include <QFile>

Session::Session(const std::filesystem::path& folder, WindowRegistry::Opener opener)
    : locks_(folder),
      copyKeeper_(std::chrono::system_clock::now,
                  [](const std::string& message) {
                      // Shown once the save has finished, not in the middle of it.
                      const QString text = QString::fromStdString(message);
                      QMetaObject::invokeMethod(
                          QCoreApplication::instance(),
                          [text] { showMessage(MessageKind::Information, text); }, Qt::QueuedConnection);
                  }),
      windows_(std::move(opener)) {}

std::unique_ptr<Session> Session::start(const QString& folder, WindowRegistry::Opener opener) {
    return start(std::filesystem::path(QFile::encodeName(folder).toStdString()), std::move(opener));
}

std::unique_ptr<Session> Session::start(const std::filesystem::path& folder, WindowRegistry::Opener opener) {
    std::unique_ptr<Session> session(new Session(folder, std::move(opener)));
    if (!session->locks_.holdForWriting()) {
        showMessage(MessageKind::Error, session->locks_.refusalMessage());
        return nullptr;
    }
    registerProgramWindows(session->windows_, session->copyKeeper_);
    session->mainWindow_ = std::make_unique<TFZalvo>(session->windows_);
    session->windows_.createAll(session->mainWindow_.get());
    return session;
}

Session::~Session() {
    // The other windows are shown over the main window; they go with it, the registry deletes what is left.
    mainWindow_.reset();
}
