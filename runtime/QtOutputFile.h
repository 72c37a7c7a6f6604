#pragma once

#include <functional>
#include <string>

class QIODevice;

// Writes an output file (a PDF, a PNG, a saved report...) through Qt's writers with the guarantees of
// OutputFile: a new file beside `path`, renamed over it once complete, never over a data file of
// `workingFolder`, a link at `path` replaced rather than followed. `produce` writes the content into the
// device and returns false when it could not. Throws EFileError with the program's message; on any
// failure nothing at `path` has changed. Qt Core only, so the command-line writers use it too.
void writeOutputFile(const std::string& path, const std::function<bool(QIODevice&)>& produce,
                     const std::string& workingFolder = ".");
