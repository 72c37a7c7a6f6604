/*
 * Lets Qt code write through the descriptor of an OutputFile and commits only once the device has
 * flushed without error.
 */
#include "runtime/QtOutputFile.h"

#include <QFile>

#include "data/Errors.h"
#include "data/OutputFile.h"
#include "data/TableMessages.h"

void writeOutputFile(const std::string& path, const std::function<bool(QIODevice&)>& produce,
                     const std::string& workingFolder) {
    OutputFile output(path, workingFolder);
    bool written = false;
    {
        // The inner scope destroys the device before commit(); DontCloseHandle leaves the
        // descriptor open for `output`.
        QFile device;
        written = device.open(output.descriptor(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle) &&
                  produce(device) && device.flush() && device.error() == QFileDevice::NoError;
    }
    // The new file goes with `output`; what was at `path` stays.
    if (!written)
        throw EFileError(formatMessage(msgCannotCreateFile, {path}));
    output.commit();
}
