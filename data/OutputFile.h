#pragma once

#include <memory>
#include <string>
#include <string_view>

class FileOps;
class TempFile;

// Writes an output of the program (the report extract, a PDF, a PNG, an export): a new file created
// exclusively beside the name and renamed over it once complete, so that an output replaces nothing but
// itself. A link at the name is replaced as a link, never followed. Refused with EFileError ("No se puede
// crear el archivo %s: ..." saying why), before anything is written: a name that is a data file of
// `workingFolder` (however the path reaches it, the file at the end of its links included), a folder,
// a device, a FIFO or a socket. Other failures are SafeFileWriter's, and the new file is then removed.
// Writers that stream (Qt's PDF and image writers) write through descriptor(); commit() ends the file.
class OutputFile {
public:
    OutputFile(const std::string& path, const std::string& workingFolder, FileOps& ops);
    // With the system's calls.
    OutputFile(const std::string& path, const std::string& workingFolder);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    int descriptor() const;
    void write(std::string_view bytes);
    void commit();

private:
    std::string path_;
    std::unique_ptr<TempFile> file_;
};

// The checks of OutputFile alone, for a caller that wants to refuse a name before it starts the work.
void refuseOutputName(const std::string& path, const std::string& workingFolder);
