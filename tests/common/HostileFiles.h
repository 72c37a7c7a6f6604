#pragma once

// Hostile table files for the reader (a huge file, a huge line, a huge definition, a million fields)
// and a load of one in a child process, so that its peak resident memory is its own.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/TMemTable.h"
#include "data/TableTextFile.h"
#include "tests/common/DataFileHeaders.h"

namespace hostile_files {

namespace fs = std::filesystem;
inline const std::string& movementHeader = data_file_headers::movements;

inline void writeFile(const fs::path& path, const std::function<void(std::ofstream&)>& fill) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    fill(out);
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}

// A movement file of at least `bytes` bytes of ordinary records.
inline void bigMovementFile(const fs::path& path, std::size_t bytes) {
    writeFile(path, [&](std::ofstream& out) {
        out << movementHeader;
        std::size_t written = movementHeader.size();
        char line[160];
        for (long i = 0; written < bytes; ++i) {
            const int length =
                std::snprintf(line, sizeof line,
                              "\"%02ld/%02ld/%04ld\",\"G\",\"Gasto n\xBA %ld de "
                              "gas\xF3leo\",\"0\",\"0\",\"0\",\"%ld.%02ld\",\r\n",
                              1 + i % 28, 1 + i / 28 % 12, 1990 + i / 336 % 30, i, i % 99991, i % 100);
            out.write(line, length);
            written += static_cast<std::size_t>(length);
        }
        out << "\"01/01/2020\",\"G\",\"\xDAltimo\",\"0\",\"0\",\"0\",\"1\"\r\n";
    });
}

// One record whose description is a quoted value of `bytes` bytes.
inline void longLineFile(const fs::path& path, std::size_t bytes, bool quoted) {
    writeFile(path, [&](std::ofstream& out) {
        out << movementHeader << R"("01/01/2020","G",)";
        if (quoted)
            out << '"';
        const std::string block(1 << 20, 'x');
        for (std::size_t left = bytes; left > 0;) {
            const std::size_t piece = std::min(left, block.size());
            out.write(block.data(), static_cast<std::streamsize>(piece));
            left -= piece;
        }
        out << (quoted ? "\"," : ",") << "\"0\",\"0\",\"0\",\"1\"\r\n";
    });
}

// One definition line whose comma list has `items` items after the five a field needs.
inline void wideDefinitionFile(const fs::path& path, std::size_t items) {
    writeFile(path, [&](std::ofstream& out) {
        out << "\"@@FILE VERSION@@\",\"200\"\r\n\"@@TABLEDEF "
               "START@@\"\r\n\"DESC=String,40,\"\"DESC\"\",\"\"\"\",40";
        for (std::size_t i = 0; i < items; ++i)
            out << ",x";
        out << "\"\r\n\"@@TABLEDEF END@@\"\r\n\"DESC\",\r\n\"uno\",\r\n\"dos\"\r\n";
    });
}

// `fields` field definitions, then the names line and two records with a value for each field.
inline void manyFieldsFile(const fs::path& path, std::size_t fields) {
    writeFile(path, [&](std::ofstream& out) {
        out << "\"@@FILE VERSION@@\",\"200\"\r\n\"@@TABLEDEF START@@\"\r\n";
        for (std::size_t i = 0; i < fields; ++i)
            out << "\"F" << i << "=String,4,\"\"F" << i << "\"\",\"\"\"\",4\"\r\n";
        out << "\"@@TABLEDEF END@@\"\r\n";
        for (std::size_t i = 0; i < fields; ++i)
            out << "\"F" << i << "\",";
        out << "\r\n";
        for (int record = 0; record < 2; ++record) {
            for (std::size_t i = 0; i < fields; ++i)
                out << "\"v" << record << "\",";
            out << "\r\n";
        }
    });
}

// `fields` float field definitions, then `records` records with a value in the first field only: a
// small file that a table storing every field of every record would blow up thousands of times.
inline void wideTableFewValuesFile(const fs::path& path, std::size_t fields, std::size_t records) {
    writeFile(path, [&](std::ofstream& out) {
        out << "\"@@FILE VERSION@@\",\"200\"\r\n\"@@TABLEDEF START@@\"\r\n";
        for (std::size_t i = 0; i < fields; ++i)
            out << "\"F" << i << "=Float,0,\"\"F" << i << "\"\",\"\"\"\",10\"\r\n";
        out << "\"@@TABLEDEF END@@\"\r\n\"F0\",\r\n";
        for (std::size_t record = 0; record < records; ++record)
            out << "\"" << record << "\"\r\n";
    });
}

// The movement header, then `lines` lines of one byte each: a record apiece, every field NULL.
inline void tinyLinesFile(const fs::path& path, std::size_t lines) {
    writeFile(path, [&](std::ofstream& out) {
        out << movementHeader;
        std::string chunk;
        for (std::size_t i = 0; i < 1 << 20; ++i)
            chunk += "x\n";
        for (std::size_t left = lines; left > 0;) {
            const std::size_t piece = std::min(left, std::size_t{1} << 20);
            out.write(chunk.data(), static_cast<std::streamsize>(2 * piece));
            left -= piece;
        }
    });
}

struct Outcome {
    std::string result;
    long peakKiB = 0;
    double seconds = 0;
};

// Loads the file in a child process; returns what the load said and the child's peak memory.
inline Outcome loadInChild(const fs::path& path) {
    int channel[2];
    if (pipe(channel) != 0)
        throw std::runtime_error("pipe failed");
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string report;
        try {
            TMemTable table("Tabla", RegionalSettings::fileConventions());
            LoadTextFile(table, path.string());
            report = "loaded: " + std::to_string(table.RecordCount()) + " records, " +
                     std::to_string(table.FieldCount()) + " fields";
            if (table.RecordCount() > 0 && table.FieldCount() > 0) {
                table.Last();
                const std::string text(table.Fields(table.FieldCount() > 2 ? 2 : 0).AsString().bytes());
                report += ", last record's text field " + std::to_string(text.size()) + " bytes";
            }
        } catch (const std::exception& error) {
            report = "error: " + std::string(error.what()).substr(0, 160);
        }
        if (write(channel[1], report.data(), report.size()) < 0)
            _exit(2);
        _exit(0);
    }
    close(channel[1]);
    Outcome outcome;
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(channel[0], buffer, sizeof buffer)) > 0)
        outcome.result.append(buffer, static_cast<std::size_t>(got));
    close(channel[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    outcome.peakKiB = usage.ru_maxrss;
    if (WIFSIGNALED(status))
        outcome.result = "killed by signal " + std::to_string(WTERMSIG(status)) + " " + outcome.result;
    return outcome;
}

} // namespace hostile_files
