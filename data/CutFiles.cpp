#include "data/CutFiles.h"

#include <algorithm>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/Errors.h"
#include "data/FileBytes.h"
#include "data/FileDescriptor.h"
#include "data/LineReader.h"
#include "data/RecordValues.h"
#include "data/TableMessages.h"
#include "data/TableTextFile.h"

namespace {

constexpr std::string_view lineEnds("\r\n\0", 3);

// The last line of a file that is not empty, where it starts, and whether a line end follows it.
struct LastLine {
    std::string text;
    std::uint64_t start = 0;
    bool ended = false;
};

// Reads `size` bytes at `offset`; a file that shrank meanwhile is a read error too.
void readExactly(int fd, char* into, std::size_t size, off_t offset) {
    if (readAt(fd, into, size, offset) != size)
        throw FileReadError("short read");
}

// Reads the file backwards in blocks, only as far as its last line's start.
std::optional<LastLine> lastLineOf(int fd, std::uint64_t size) {
    constexpr std::uint64_t block = 65536;
    std::optional<std::uint64_t> end; // just after the last line's last byte
    std::uint64_t start = 0;
    std::string chunk;
    for (std::uint64_t at = size; at > 0;) {
        const std::uint64_t length = std::min(at, block);
        at -= length;
        chunk.resize(static_cast<std::size_t>(length));
        readExactly(fd, chunk.data(), chunk.size(), static_cast<off_t>(at));
        std::size_t i = chunk.size();
        if (!end) {
            const std::size_t last = chunk.find_last_not_of(lineEnds);
            if (last == std::string::npos)
                continue;
            end = at + last + 1;
            i = last;
        }
        const std::size_t lineEnd = std::string_view(chunk).substr(0, i).find_last_of(lineEnds);
        if (lineEnd != std::string_view::npos) {
            start = at + lineEnd + 1;
            break;
        }
    }
    if (!end)
        return std::nullopt;
    LastLine line;
    line.start = start;
    line.ended = *end < size;
    line.text.resize(static_cast<std::size_t>(*end - start));
    readExactly(fd, line.text.data(), line.text.size(), static_cast<off_t>(start));
    return line;
}

// Bytes that do not begin as a table file does are no table file cut short: the check of what a writer
// may replace refuses them as what they are.
FileCut verdict(const LastLine& line, const TableHeaderShape& header) {
    if (!header.marked)
        return FileCut::None;
    return cutOfLastLine(line.text, line.ended, header.headerEnd.has_value(),
                         header.headerEnd && line.start > *header.headerEnd, header.fieldCount);
}

} // namespace

FileCut cutOfLastLine(std::string_view line, bool lineEnded, bool headerWhole, bool recordLine,
                      std::size_t fieldCount) {
    if (!headerWhole)
        return FileCut::InsideHeader;
    if (!recordLine)
        return lineEnded ? FileCut::None : FileCut::InsideLine; // a header line lost its line end
    const LineShape shape = shapeOfLine(line);
    const bool endsInComma = !line.empty() && line.back() == ',';
    if (lineEnded)
        return endsInComma && shape.commas >= fieldCount ? FileCut::AfterLineEnd : FileCut::None;
    if (endsInComma)
        return FileCut::AfterComma;
    return shape.endsInClosedQuote && shape.commas + 1 == fieldCount ? FileCut::None : FileCut::InsideLine;
}

FileCut tableTextCut(std::string_view text) {
    const std::size_t last = text.find_last_not_of(lineEnds);
    if (last == std::string_view::npos)
        return FileCut::None;
    const std::size_t lineEnd = text.substr(0, last).find_last_of(lineEnds);
    LastLine line;
    line.start = lineEnd == std::string_view::npos ? 0 : lineEnd + 1;
    line.text = text.substr(line.start, last + 1 - line.start);
    line.ended = last + 1 < text.size();
    return verdict(line, scanTableHeader(text));
}

FileCut tableFileCut(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid())
        return FileCut::None;
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return FileCut::None;
    try {
        const std::optional<LastLine> line = lastLineOf(fd.get(), static_cast<std::uint64_t>(status.st_size));
        if (!line)
            return FileCut::None;
        return verdict(*line, scanTableHeader(fd.release()));
    } catch (const FileReadError&) {
        throw EFileError(formatMessage(msgReadError, {path}));
    }
}

std::string cutDescription(FileCut cut) {
    switch (cut) {
    case FileCut::None:
        return {};
    case FileCut::InsideLine:
        return msgCutInsideLine;
    case FileCut::AfterComma:
        return msgCutAfterComma;
    case FileCut::AfterLineEnd:
        return msgCutAfterLineEnd;
    case FileCut::InsideHeader:
        return msgCutInsideHeader;
    }
    return {};
}
