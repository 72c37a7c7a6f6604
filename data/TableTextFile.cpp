/*
 * Writes a table as text and reads it back: a version line, the field definitions, a field-name
 * line, then one line for each record. One writer serves data files and plain outputs, and one
 * reader works on a file read line by line or on text held in memory. Loading and scanning share
 * walkHeader, so they agree on where the header ends. A load runs in one go with LoadTextFile, or
 * in steps: loadTextHeader sets up the fields and gives the start of the record lines, then
 * loadTextRecords or deferTextRecords takes the same text from there.
 */
#include "data/TableTextFile.h"

#include <algorithm>
#include <cmath>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

#include "data/Errors.h"
#include "data/FileBytes.h"
#include "data/FileDescriptor.h"
#include "data/FileKinds.h"
#include "data/LineReader.h"
#include "data/OutputFile.h"
#include "data/SafeFile.h"
#include "data/TMemTable.h"
#include "data/TableMessages.h"
#include "data/Windows1252.h"

namespace {

// A line is a marker when its first value, taken out of its quotes, equals one of these exactly.
constexpr std::string_view versionMarker = "@@FILE VERSION@@";
constexpr std::string_view defStartMarker = "@@TABLEDEF START@@";
constexpr std::string_view defEndMarker = "@@TABLEDEF END@@";
// In bytes, 1,048,576: the writer gathers this much before it hands text to the file.
constexpr std::size_t flushThreshold = 1 << 20;

} // namespace

// Splits at commas and blanks; a quoted item may hold both, and a doubled quote in it stands for
// one. A,20,"x, ""y""","",15 gives five items: A, 20, x, "y" as one item, an empty one, and 15.
// Empty text gives no items.
std::vector<std::string> splitCommaText(std::string_view text) {
    std::vector<std::string> items;
    // NUL is not a blank. Bytes from 128 up are not either, whether char is signed (they are
    // negative) or unsigned (they are above the space).
    const auto blank = [](char c) { return c >= 1 && c <= ' '; };
    std::size_t p = 0;
    const std::size_t n = text.size();
    while (p < n && blank(text[p]))
        ++p;
    while (p < n) {
        std::string item;
        if (text[p] == '"') {
            ++p;
            for (;;) {
                const std::size_t quote = text.find('"', p);
                // A quote that is never closed takes the rest of the text as its item.
                if (quote == std::string_view::npos) {
                    item.append(text.substr(p));
                    p = n;
                    break;
                }
                item.append(text.substr(p, quote - p));
                if (quote + 1 < n && text[quote + 1] == '"') {
                    item += '"';
                    p = quote + 2;
                } else {
                    p = quote + 1;
                    break;
                }
            }
        } else {
            const std::size_t start = p;
            while (p < n && !(text[p] >= 0 && text[p] <= ' ' && text[p] != 0) && text[p] != ',')
                ++p;
            item.assign(text.substr(start, p - start));
        }
        items.push_back(std::move(item));
        while (p < n && blank(text[p]))
            ++p;
        if (p < n && text[p] == ',') {
            // A comma as the very last character announces one more, empty item: a, gives a and an
            // empty one. The loop ends after this, so it has to be added here.
            if (p + 1 == n)
                items.emplace_back();
            // Steps over one comma only. In a,,b the second comma is then met at the start of an
            // item, which comes out empty, giving three items.
            do
                ++p;
            while (p < n && blank(text[p]));
        }
    }
    return items;
}

// Doubles quotes and leaves other characters as they are: a"b becomes "a""b". Used for the
// header's parts and binary values; text values go through appendEscapedQuoted.
void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
    out += '"';
}

// Keeps a text value on one line of the file even when it holds line ends. The text 50% followed
// by CR and LF is written as "50%%%c%n". The percent sign has to be escaped too, or a typed %n
// would come back as a line feed.
void appendEscapedQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        switch (c) {
        case '%':
            out += "%%";
            break;
        case '\r':
            out += "%c";
            break;
        case '\n':
            out += "%n";
            break;
        case '\0':
            out += "%0";
            break;
        case '"':
            out += "\"\"";
            break;
        default:
            out += c;
        }
    }
    out += '"';
}

// Undoes the percent pairs of appendEscapedQuoted, but not its doubled quotes. The result replaces
// what out held, and out is cleared first, so text must not be a view of out.
void unescapeText(std::string_view text, std::string& out) {
    out.clear();
    std::size_t p = 0;
    for (;;) {
        const std::size_t percent = text.find('%', p);
        if (percent == std::string_view::npos) {
            out.append(text.substr(p));
            return;
        }
        out.append(text.substr(p, percent - p));
        // A percent sign at the very end has no partner and stays as it is.
        if (percent + 1 >= text.size()) {
            out += '%';
            return;
        }
        switch (text[percent + 1]) {
        case '%':
            out += '%';
            break;
        case 'c':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        case '0':
            out += '\0';
            break;
        default:
            // An unknown pair is kept whole: %x stays %x.
            out.append(text.substr(percent, 2));
            break;
        }
        // Passes both characters, so the second one never starts a pair of its own: %%n gives %n
        // as text, not a line feed.
        p = percent + 2;
    }
}

namespace {

// The header part as every reader walks it, line by line, each line's first value deciding: the version
// line is passed over (`Sink::version`), a definition start line begins a definition section (`Sink::start`),
// its lines are definitions (`Sink::definition`) up to the end line (`Sink::end`), and the first other line
// outside a definition section is the field-name line, the header's last. Returns whether that line was
// reached.
template <class Lines, class Sink> bool walkHeader(Lines& lines, Sink& sink) {
    std::string_view line;
    std::string_view value;
    std::string scratch;
    bool inDefinitions = false;
    while (lines.next(line)) {
        std::size_t position = 0;
        // A first value that is not text counts as empty. Inside a definition section that makes
        // an empty definition; outside one, the line is taken as the field-name line.
        if (readLineValue(line, position, value, scratch) != LineValueKind::Text)
            value = {};
        if (value == versionMarker) {
            sink.version();
            continue;
        }
        if (value == defStartMarker) {
            inDefinitions = true;
            sink.start();
        } else if (value == defEndMarker) {
            inDefinitions = false;
            sink.end();
        } else if (inDefinitions) {
            sink.definition(value);
        } else {
            return true;
        }
    }
    return false;
}

// Finds the header's shape without touching a table. The sink counts for the latest definition
// section, since a load also starts its fields afresh at each start line.
template <class Lines> TableHeaderShape scanHeader(Lines& lines) {
    struct Counter {
        TableHeaderShape shape;
        bool inDefinitions = false;
        void version() { shape.marked = true; }
        void start() {
            shape.definitions = false;
            shape.fieldCount = 0;
            shape.marked = true;
            inDefinitions = true;
        }
        void end() {
            // An end line without a start line does not make a section, and a second end line does
            // not undo one already closed.
            shape.definitions = shape.definitions || inDefinitions;
            inDefinitions = false;
        }
        void definition(std::string_view) { ++shape.fieldCount; }
    } counter;
    // Set only when the field-name line was reached; the position after it is where the record
    // lines start.
    if (walkHeader(lines, counter))
        counter.shape.headerEnd = lines.position();
    // A section still open when the walk stops does not count as a definition section.
    counter.shape.definitions = counter.shape.definitions && !counter.inDefinitions;
    return counter.shape;
}

} // namespace

TableHeaderShape scanTableHeader(int fd) {
    LineReader lines(fd);
    return scanHeader(lines);
}

TableHeaderShape scanTableHeader(std::string_view text) {
    TextLines lines(text);
    return scanHeader(lines);
}

bool holdsDefinitionSection(int fd) {
    return scanTableHeader(fd).definitions;
}

// ---- writing ----

class TableTextWriter {
public:
    // `File`: a SafeFileWriter (data files) or an OutputFile (outputs such as the report extract).
    template <class File> static void save(const TMemTable& table, File& file) {
        auto& mutableTable = const_cast<TMemTable&>(table); // only the notification counter changes
        mutableTable.DisableControls();
        // Enables the controls again on the way out, also when a value throws half-way. It cannot
        // be copied, because a second copy would enable them twice for one DisableControls.
        struct Resume {
            TMemTable& table;
            explicit Resume(TMemTable& resumed) : table(resumed) {}
            Resume(const Resume&) = delete;
            Resume& operator=(const Resume&) = delete;
            ~Resume() { table.EnableControls(); }
        } resume(mutableTable);

        std::string out;
        out.reserve(flushThreshold + 4096);
        appendHeader(table, out);
        // A closed table is written as its header alone.
        const auto places = table.Active() ? table.storagePlaces() : std::vector<std::uint32_t>{};
        std::vector<FieldValue> values;
        // Values are written by the file's own conventions, not by the table's regional settings,
        // so a change of those settings does not change the file.
        const RegionalSettings conventions = RegionalSettings::fileConventions();
        for (std::size_t r = 0; r < places.size(); ++r) {
            table.decodeRecord(places[r], values);
            for (int f = 0; f < table.FieldCount(); ++f) {
                appendValue(table.Fields(f), values[static_cast<std::size_t>(f)], conventions, out);
                out += ',';
            }
            // Drops the comma after the last value of the last record; earlier records keep
            // theirs, which shows that another line follows. Without fields no comma was added,
            // and pop_back would take away part of the line end before it.
            if (r + 1 == places.size() && table.FieldCount() > 0)
                out.pop_back();
            out += "\r\n";
            // Tested after a whole record, so out can grow past the threshold by a record's
            // length.
            if (out.size() >= flushThreshold) {
                file.write(out);
                out.clear();
            }
        }
        file.write(out);
        // Reached only when all records were written: a value that throws leaves the file
        // uncommitted.
        file.commit();
    }

private:
    static void appendHeader(const TMemTable& table, std::string& out) {
        appendQuoted(out, versionMarker);
        out += ",\"200\"\r\n";
        appendQuoted(out, defStartMarker);
        out += "\r\n";
        std::string definition;
        for (int f = 0; f < table.FieldCount(); ++f) {
            const TField& field = table.Fields(f);
            definition = field.FieldName();
            definition += '=';
            definition += fieldTypeName(field.DataType());
            definition += ',';
            definition += std::to_string(static_cast<std::uint16_t>(field.Size()));
            definition += ',';
            // Label and mask are quoted here, then quoted again with the whole definition below. A
            // definition N=T,20,"X","",10 goes to the file as "N=T,20,""X"","""",10", and
            // addDefinition gets it back with the outer quotes already undone.
            appendQuoted(definition, field.DisplayName());
            definition += ',';
            appendQuoted(definition, field.EditMask());
            definition += ',';
            definition += std::to_string(field.DisplayWidth());
            if (field.Def().required)
                definition += ",REQ";
            if (field.ReadOnly())
                definition += ",RO";
            appendQuoted(out, definition);
            out += "\r\n";
        }
        appendQuoted(out, defEndMarker);
        out += "\r\n";
        // The field-name line ends the header. A load does not take the labels from it but from
        // the definitions.
        for (int f = 0; f < table.FieldCount(); ++f) {
            appendQuoted(out, table.Fields(f).DisplayName());
            out += ',';
        }
        out += "\r\n";
    }

    static void appendValue(const TField& field, const FieldValue& value, const RegionalSettings& conventions,
                            std::string& out) {
        // NULL leaves nothing between its commas, while an empty text is written as two quotes, so
        // the file keeps them apart.
        if (value.isNull)
            return;
        switch (field.Kind()) {
        case ValueKind::Text:
            appendEscapedQuoted(out, value.text);
            return;
        case ValueKind::Binary:
            // Percent signs are not escaped here, unlike in text values.
            appendQuoted(out, value.text);
            return;
        case ValueKind::Date:
            out += '"';
            appendDate(out, Day{std::chrono::days{value.integer}}, '/');
            out += '"';
            return;
        case ValueKind::Float:
            // "INF" or "NAN" would make the file unreadable; the old file stays instead.
            if (!std::isfinite(value.number))
                throw ZalvoError(formatMessage(msgNotFiniteValue, {windows1252ToUtf8(field.FieldName())}));
            out += '"';
            appendGeneral15(out, value.number, '.');
            out += '"';
            return;
        default:
            appendQuoted(out, field.textOf(value, conventions).bytes());
            return;
        }
    }
};

void SaveTextFile(const TMemTable& table, const std::string& fileName, CopyKeeper& keeper) {
    SaveTextFile(table, fileName, keeper, FileOps::system());
}

void SaveTextFile(const TMemTable& table, const std::string& fileName, CopyKeeper& keeper, FileOps& ops) {
    SafeFileWriter file(fileName, fileName, keeper, ops);
    // Announces what save is about to write, so the count follows the same rule as there: the
    // stored records, or none for a closed table.
    file.describeWritten(table.FieldDefs(),
                         table.Active() ? static_cast<int>(table.storagePlaces().size()) : 0);
    TableTextWriter::save(table, file);
}

void SaveTextOutput(const TMemTable& table, const std::string& fileName, const std::string& workingFolder) {
    OutputFile file(fileName, workingFolder);
    TableTextWriter::save(table, file);
}

// ---- reading ----

class TableTextReader {
public:
    TableTextReader(TMemTable& table, std::string fileName) : table_(table), fileName_(std::move(fileName)) {}

    // Records are read only after a complete header. The catch stands outside guarded, so the
    // table has already been finished and marked incomplete when the error gets its file name.
    void load() {
        LineReader lines(openForLoad());
        try {
            guarded([&] {
                if (readHeader(lines))
                    readRecords(lines, true);
            });
        } catch (const FileReadError&) {
            throw EFileError(formatMessage(msgReadError, {fileName_}));
        }
    }

    // The whole file in memory, then its header part; returns where the record lines start.
    std::shared_ptr<const FileBytes> loadHeader(std::size_t& recordStart) {
        std::shared_ptr<const FileBytes> text;
        {
            // The inner block ends the descriptor's life as soon as the bytes are in memory,
            // before the header is parsed.
            const FileDescriptor fd(openForLoad());
            try {
                text = FileBytes::readAll(fd.get());
            } catch (const FileReadError&) {
                // Reading happens outside guarded, so the mark has to be set by hand here and in
                // the branch below.
                table_.loadIncomplete_ = true;
                throw EFileError(formatMessage(msgReadError, {fileName_}));
            } catch (...) {
                table_.loadIncomplete_ = true;
                throw;
            }
        }
        TextLines lines(text->text());
        guarded([&] { readHeader(lines); });
        recordStart = lines.position();
        return text;
    }

    // Needs the fields that loadHeader set up from this same text, and the recordStart it gave.
    void loadRecords(std::string_view text, std::size_t recordStart) {
        TextLines lines(text, recordStart);
        guarded([&] { readRecords(lines, true); });
    }

    // Leaves the record lines for when a record is first reached, or reads them now when the table
    // cannot wait.
    static void defer(TMemTable& table, const std::shared_ptr<const FileBytes>& text, std::size_t recordStart,
                      std::size_t count) {
        // The closure holds its own share of the text, so the bytes stay in memory until the
        // records are read, even when the caller has let go of them. No file is opened then, so
        // the reader needs no name.
        const bool deferred = table.awaitRecords(count, [&table, text, recordStart] {
            return TableTextReader(table, std::string()).readDeferred(text->text(), recordStart);
        });
        if (!deferred)
            TableTextReader(table, std::string()).loadRecords(text->text(), recordStart);
    }

    // The data part of a deferred load, run when a record is first reached; returns the records stored.
    std::size_t readDeferred(std::string_view text, std::size_t recordStart) {
        TextLines lines(text, recordStart);
        // Not put in the row order, because awaitRecords has already filled it. With a count of 3
        // and a next place of 0 it holds 0, 1, 2, and adding the places again would show each
        // record twice.
        return readRecords(lines, false);
    }

private:
    int openForLoad() {
        try {
            return openDataFileForReading(fileName_);
        } catch (...) {
            // Nothing of the file is in the table: saving it would replace a file nobody could read.
            table_.loadIncomplete_ = true;
            throw;
        }
    }

    // Runs a step of a load with notifications held back. finish() is called on both paths, so
    // DisableControls is always matched and the records read before a failure are put in order
    // too.
    template <class Step> void guarded(Step step) {
        table_.DisableControls();
        table_.loading_ = true;
        table_.looseTextLine_ = 0;
        try {
            step();
        } catch (...) {
            finish();
            table_.loadIncomplete_ = true;
            throw;
        }
        finish();
        table_.loadIncomplete_ = false;
    }

    // Header part: up to and including the field-name line. False when the file ends inside it.
    template <class Lines> bool readHeader(Lines& lines) {
        // A start line closes the table before its old fields go, and the end line opens it with
        // the new ones. A file without a definition section leaves the table's fields alone.
        struct Definitions {
            TableTextReader& reader;
            void start() {
                reader.table_.Close();
                reader.table_.fieldDefs_.clear();
                reader.table_.DropFields();
            }
            void end() { reader.table_.Open(); }
            void version() {}
            void definition(std::string_view text) { reader.addDefinition(std::string(text)); }
        } definitions{*this};
        return walkHeader(lines, definitions);
    }

    // Data part; returns the number of records stored. `inRowOrder`: also put them in the row order.
    template <class Lines> std::size_t readRecords(Lines& lines, bool inRowOrder) {
        std::string_view line;
        const int fieldCount = table_.FieldCount();
        std::vector<FieldValue> values(static_cast<std::size_t>(fieldCount));
        FieldTextReader reader;
        std::string_view raw;
        std::string scratch;
        std::size_t stored = 0;
        // Only the values a line has are touched, so a line costs its own length even in a table of
        // many thousands of fields.
        int used = 0;
        while (lines.next(line)) {
            // Asked for only when there is a record line, so a header alone does not need an open
            // table.
            table_.requireActive();
            // used still holds the previous line's count here, so just the values that line
            // touched are cleared.
            for (int f = 0; f < used; ++f)
                values[static_cast<std::size_t>(f)].clear();
            used = 0;
            std::size_t position = 0;
            LineWatch watch;
            for (int f = 0; f < fieldCount; ++f) {
                const LineValueKind kind = readLineValue(line, position, raw, scratch, watch);
                if (kind == LineValueKind::None)
                    break;
                // A value without text counts as used but stays cleared. With five fields and a
                // line of two values, used ends as 2 and storeRecord makes the other three NULL.
                used = f + 1;
                if (kind == LineValueKind::Text)
                    reader.read(table_.Fields(f), raw, values[static_cast<std::size_t>(f)]);
            }
            // The values past the last field are not kept, but text among them is still text a save drops.
            while (position < line.size() &&
                   readLineValue(line, position, raw, scratch, watch) != LineValueKind::None) {
            }
            // Keeps the first such line; guarded sets it back to 0 when a load starts.
            if (watch.textOutsideQuotes && table_.looseTextLine_ == 0)
                table_.looseTextLine_ = lines.lineNumber();
            // storeRecord goes through records(), but readDeferredRecords clears unread_ before it
            // runs the read, so a deferred read does not start itself again.
            const std::uint32_t place = table_.storeRecord(values, static_cast<std::size_t>(used));
            if (inRowOrder)
                table_.rowOrder_.push_back(place);
            ++stored;
        }
        return stored;
    }

    // Takes the name up to the first equals sign, then type, size, label, mask and width in that
    // order. Without an equals sign the name is empty and the whole text is split into items.
    void addDefinition(const std::string& text) {
        const std::size_t equals = text.find('=');
        const std::string name = equals == std::string::npos ? std::string() : text.substr(0, equals);
        const std::string rest = equals == std::string::npos ? text : text.substr(equals + 1);
        const std::vector<std::string> items = splitCommaText(rest);
        // A definition with too few items raises an error with the missing index instead of
        // reading past the end.
        const auto item = [&](std::size_t index) -> const std::string& {
            if (index >= items.size())
                throw ZalvoError(formatMessage(msgListIndexOutOfBounds, {std::to_string(index)}));
            return items[index];
        };
        const std::string& typeName = item(0);
        const auto type = acceptedFieldType(typeName);
        if (!type)
            throw EMemTableError(
                formatMessage(msgUnknownFieldType, {windows1252ToUtf8(typeName), windows1252ToUtf8(text)}));
        const auto number = [](const std::string& digits) {
            const auto parsed = parseInt32(digits);
            if (!parsed)
                throw EConvertError(formatMessage(msgInvalidInteger, {windows1252ToUtf8(digits)}));
            return *parsed;
        };
        const int size = number(item(1));
        const std::string& label = item(2);
        const std::string& mask = item(3);
        const int width = number(item(4));

        FieldDef def{name, *type, static_cast<std::uint16_t>(size), text.find(",REQ") != std::string::npos};
        table_.fieldDefs_.push_back(def);
        auto field = std::make_unique<TField>(table_, def);
        // Taken before the field is added, so it is the field's position in fields_: the first one
        // gets 0.
        field->index_ = static_cast<int>(table_.fields_.size());
        // A label equal to the name is not set as a label of its own.
        if (label != name)
            field->setDisplayLabel(label);
        field->setEditMask(mask);
        field->setReadOnly(text.find(",RO") != std::string::npos);
        field->setDisplayWidth(width);
        field->setVisible(text.find(",INV") == std::string::npos);
        table_.fields_.push_back(std::move(field));
        // Fields from the file count as designed ones, which sets them apart from those the table
        // creates itself at open.
        table_.designedFieldCount_ = table_.fields_.size();
    }

    void finish() {
        table_.loading_ = false;
        // The orders are rebuilt before notifications resume, so observers find the new order and
        // cursor in place.
        if (table_.Active())
            table_.ordersFromStorage();
        table_.notify(TableEvent::Layout);
        table_.EnableControls();
    }

    TMemTable& table_;
    // Used to open the file and to name it in errors; empty where the reader works on text already
    // in memory.
    std::string fileName_;
};

void LoadTextFile(TMemTable& table, const std::string& fileName) {
    TableTextReader(table, fileName).load();
}

std::shared_ptr<const FileBytes> loadTextHeader(TMemTable& table, const std::string& fileName,
                                                std::size_t& recordStart) {
    return TableTextReader(table, fileName).loadHeader(recordStart);
}

void loadTextRecords(TMemTable& table, const std::shared_ptr<const FileBytes>& text,
                     std::size_t recordStart) {
    TableTextReader(table, std::string()).loadRecords(text->text(), recordStart);
}

// count must be the number of records the text holds from recordStart on. If 3 are announced and 2
// are found, the deferred read cuts the row order to 2, marks the load incomplete and throws
// std::logic_error.
void deferTextRecords(TMemTable& table, const std::shared_ptr<const FileBytes>& text, std::size_t recordStart,
                      std::size_t count) {
    TableTextReader::defer(table, text, recordStart, count);
}
