#pragma once

#include <string>

// Only regular files are data files. These look at what sits at a path without opening it (a FIFO
// would block) and refuse anything else with the program's message naming what it is. Every message
// names the file as given in `path`.

// Follows links. False when nothing is there, a dangling link included (a save creates its target).
// Throws EFileError for a link that leads back to itself, a folder, a FIFO, a device or a socket.
bool dataFileExists(const std::string& path);

// True only when nothing is at `path` (a dangling link included). A folder, FIFO or link loop there is
// not "nothing": loading it fails with its own message, and the table then holds the file as unread.
bool nothingAt(const std::string& path);

// Opens a data file for reading: O_NONBLOCK, so a FIFO cannot hang the open, then checked with fstat.
// Returns the descriptor (blocking again); throws EFileError ("No se puede abrir el archivo %s", or what
// the file really is).
int openDataFileForReading(const std::string& path);

// Throws EFileError naming what `path` is when the file there (after links, when `followLinks`) exists
// and is not a regular file; a missing file passes.
void refuseOddFile(const std::string& path, bool followLinks);

// Where a data file really lives: `path` with every link on its last part followed (the target of a
// dangling link too, so that a save creates it). Throws EFileError for a link loop.
std::string linkedFilePath(const std::string& path);

// "una carpeta", "una tubería con nombre (FIFO)"...: what a file of this st_mode is, for messages.
std::string kindOfFile(unsigned mode);
