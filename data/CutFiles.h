#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A data file cut short (a copy that stopped half-way, a disk that filled, a careless edit) still reads,
// since the reader is lenient, but it has lost the end of its last record or the records after it: a cut
// "02/02/202" reads as the year 202. Such a file is shown, never saved over and never restored.
//
// The writer quotes every value, writes a field without value as nothing, ends every line with CR LF and
// keeps the comma after the last item on every record line but the file's last. So a whole file's last
// record line holds one comma fewer than the table has fields, outside quotes; the cuts that can be told:
enum class FileCut {
    None,
    // The last line has no line end and ends inside a value, or after a closed one with too few commas.
    InsideLine,
    // The last line has no line end and ends in a comma: a line cut right after a comma, or a last record
    // whose last field is without value and that lost its line end; the two cannot be told apart.
    AfterComma,
    // The file ends after a line end, but its last record line keeps the comma that only lines followed
    // by another have (as many commas as fields): the lines after it are gone.
    AfterLineEnd,
    // The file ends before its field-name line, the header's last.
    InsideHeader,
};

// The verdict for the last line of a table file (its last line that is not empty): `lineEnded`, a line
// end follows it; `recordLine`, it comes after the field-name line; `headerWhole`, the file has a
// field-name line; `fieldCount`, as the file's definitions give it.
FileCut cutOfLastLine(std::string_view line, bool lineEnded, bool headerWhole, bool recordLine,
                      std::size_t fieldCount);

// The verdict for these bytes of a table file. An empty file, one of line ends only, and one that does not
// start with a version or definition start line (so no table file at all) are not cut.
FileCut tableTextCut(std::string_view text);
inline bool tableTextIsCut(std::string_view text) {
    return tableTextCut(text) != FileCut::None;
}

// The same for the file at `path`, reading only its header and its last line. A file that cannot be
// opened, or is not a regular file, is not cut (the other checks refuse it); a read error throws
// EFileError.
FileCut tableFileCut(const std::string& path);
inline bool tableFileIsCut(const std::string& path) {
    return tableFileCut(path) != FileCut::None;
}

// What the messages say of a cut: "su última línea termina a medias, sin fin de línea" and the like,
// with how to mend the file where a mend is known. Empty for FileCut::None.
std::string cutDescription(FileCut cut);
