// Renders the backup window of a data folder to "<object name>.png" in the folder given first, so it can
// be looked at without a display (make screenshots runs it on the sample farm, beside zalvo-screenshots).
#include "copies/CopiesWindow.h"
#include "data/KeptCopies.h"
#include "startup/WindowImage.h"
#include "startup/ZalvoApplication.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <filesystem>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        QTextStream(stderr) << "Uso: zalvo-copias-screenshot CARPETA-DE-IMAGENES CARPETA-DE-DATOS"
                            << Qt::endl;
        return 2;
    }
    ZalvoApplication application(argc, argv);
    const QDir output(QFile::decodeName(argv[1]));
    // Only read: the window lists the copies, and nothing here restores one.
    CopyKeeper keeper;
    CopiesWindow window(std::filesystem::path(argv[2]), keeper);
    return saveWindowImage(window, output) ? 0 : 1;
}
