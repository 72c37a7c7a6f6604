// Renders every window of the program to "<object name>.png" in the folder given as argument, so the
// windows can be looked at and compared with their designed sizes without a display.
#include "app/Session.h"
#include "app/UnidadZalvo.h"
#include "app/ZalvoApplication.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

bool save(QWidget& window, const QDir& folder)
{
    window.show();
    QCoreApplication::processEvents();
    const QString file = folder.filePath(window.objectName() + QStringLiteral(".png"));
    const QImage image = window.grab().toImage();
    QTextStream(stdout) << window.objectName() << " \"" << window.windowTitle() << "\" " << image.width()
                        << "x" << image.height() << " -> " << file << Qt::endl;
    return image.save(file);
}

}  // namespace

int main(int argc, char* argv[])
{
    ZalvoApplication application(argc, argv);
    const QDir output(QDir::current().absoluteFilePath(argc > 1 ? QString::fromLocal8Bit(argv[1])
                                                               : QStringLiteral("screenshots")));
    if (!output.exists() && !QDir().mkpath(output.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(output.path()));
        return 1;
    }
    // An empty working folder: creation steps find no data files and nothing of the checkout is touched.
    QTemporaryDir workFolder;
    if (!workFolder.isValid() || !QDir::setCurrent(workFolder.path()))
        return 1;
    const auto session = Session::start(QDir::currentPath());
    if (!session)
        return 1;
    bool saved = save(session->mainWindow(), output);
    for (const QString& name : session->windows().objectNames())
        if (QWidget* window = session->windows().window(name)) {
            saved = save(*window, output) && saved;
            window->hide();
        }
    return saved ? 0 : 1;
}
