#include <cerrno>
#include <fstream>
#include <iterator>
#include <ostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/Commands.h"
#include "cli/EntryArguments.h"
#include "cli/MovementCsv.h"
#include "data/Errors.h"
#include "data/RecordLayouts.h"
#include "data/TMemTable.h"
#include "data/TableMessages.h"
#include "entries/core/MovementImport.h"

namespace {

// Only a regular file is read (a FIFO or a device would never end or would block).
std::string readWholeFile(const std::string& fileName) {
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        throw EFileError(formatMessage(msgCannotOpenFile, {fileName}));
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            throw EFileError(formatMessage(msgReadError, {fileName}));
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

} // namespace

// The CSV is read and checked whole before Movimientos.DATA is touched.
int runImportar(CommandContext& context) {
    if (context.args.size() != 1)
        throw UsageError("importar necesita exactamente un fichero CSV");
    const std::vector<MovementValues> rows = readMovementCsv(readWholeFile(context.args[0]), context.args[0]);
    TMemTable movements("TablaMovimientos");
    EntryArguments::loadMovements(movements);
    appendMovements(movements, rows, DataFiles::Movements);
    context.out << "Importados " << rows.size() << (rows.size() == 1 ? " movimiento" : " movimientos")
                << " en " << DataFiles::Movements << ".\n";
    return exitOk;
}
