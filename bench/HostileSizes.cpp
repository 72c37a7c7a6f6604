// Hostile file sizes for the table reader: a 200 MB movement file, a 50 MB line, a million fields in
// one definition line and a million field definitions. Each load runs in a child process so that its
// peak resident memory is its own; the figures are printed, nothing is timed against a limit.
//
//   zalvo_hostile_sizes [SCRATCH_FOLDER]

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/TMemTable.h"

namespace fs = std::filesystem;

namespace {

const std::string movementHeader = "\"@@FILE VERSION@@\",\"200\"\r\n"
                                   "\"@@TABLEDEF START@@\"\r\n"
                                   "\"FECHA=Date,0,\"\"FECHA\"\",\"\"\"\",10\"\r\n"
                                   "\"TIPO=String,2,\"\"TIPO\"\",\"\"\"\",2\"\r\n"
                                   "\"DESC=String,40,\"\"DESC\"\",\"\"\"\",40\"\r\n"
                                   "\"PESO=Float,0,\"\"PESO\"\",\"\"\"\",10\"\r\n"
                                   "\"VENDIDO=Float,0,\"\"VENDIDO\"\",\"\"\"\",10\"\r\n"
                                   "\"PRECIOUNI=Float,0,\"\"PRECIOUNI\"\",\"\"\"\",10\"\r\n"
                                   "\"PRECIOTOT=Float,0,\"\"PRECIOTOT\"\",\"\"\"\",10\"\r\n"
                                   "\"@@TABLEDEF END@@\"\r\n"
                                   "\"FECHA\",\"TIPO\",\"DESC\",\"PESO\",\"VENDIDO\",\"PRECIOUNI\",\"PRECIOTOT\",\r\n";

void writeFile(const fs::path& path, const std::function<void(std::ofstream&)>& fill) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    fill(out);
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}

// A movement file of at least `bytes` bytes of ordinary records.
void bigMovementFile(const fs::path& path, std::size_t bytes) {
    writeFile(path, [&](std::ofstream& out) {
        out << movementHeader;
        std::size_t written = movementHeader.size();
        char line[160];
        for (long i = 0; written < bytes; ++i) {
            const int length = std::snprintf(line, sizeof line,
                                              "\"%02ld/%02ld/%04ld\",\"G\",\"Gasto n\xBA %ld de gas\xF3leo\",\"0\",\"0\",\"0\",\"%ld.%02ld\",\r\n",
                                              1 + i % 28, 1 + i / 28 % 12, 1990 + i / 336 % 30, i, i % 99991, i % 100);
            out.write(line, length);
            written += static_cast<std::size_t>(length);
        }
        out << "\"01/01/2020\",\"G\",\"\xDAltimo\",\"0\",\"0\",\"0\",\"1\"\r\n";
    });
}

// One record whose description is a quoted value of `bytes` bytes.
void longLineFile(const fs::path& path, std::size_t bytes, bool quoted) {
    writeFile(path, [&](std::ofstream& out) {
        out << movementHeader << "\"01/01/2020\",\"G\",";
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
void wideDefinitionFile(const fs::path& path, std::size_t items) {
    writeFile(path, [&](std::ofstream& out) {
        out << "\"@@FILE VERSION@@\",\"200\"\r\n\"@@TABLEDEF START@@\"\r\n\"DESC=String,40,\"\"DESC\"\",\"\"\"\",40";
        for (std::size_t i = 0; i < items; ++i)
            out << ",x";
        out << "\"\r\n\"@@TABLEDEF END@@\"\r\n\"DESC\",\r\n\"uno\",\r\n\"dos\"\r\n";
    });
}

// `fields` field definitions, then the names line and two records with a value for each field.
void manyFieldsFile(const fs::path& path, std::size_t fields) {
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

struct Outcome {
    std::string result;
    long peakKiB = 0;
    double seconds = 0;
};

// Loads the file in a child process; returns what the load said and the child's peak memory.
Outcome loadInChild(const fs::path& path) {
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
            table.LoadTextFile(path.string());
            report = "loaded: " + std::to_string(table.RecordCount()) + " records, " +
                     std::to_string(table.FieldCount()) + " fields";
            if (table.RecordCount() > 0 && table.FieldCount() > 0) {
                table.Last();
                const std::string text = table.Fields(table.FieldCount() > 2 ? 2 : 0).AsString();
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
    ssize_t got;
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

} // namespace

int main(int argc, char** argv) {
    const fs::path scratch = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "zalvo-hostile-sizes";
    fs::create_directories(scratch);
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Case> cases = {
        {"movement file of 200 MB", [](const fs::path& p) { bigMovementFile(p, 200u << 20); }},
        {"one quoted value of 50 MB", [](const fs::path& p) { longLineFile(p, 50u << 20, true); }},
        {"one unquoted line of 50 MB", [](const fs::path& p) { longLineFile(p, 50u << 20, false); }},
        {"a million items in one definition", [](const fs::path& p) { wideDefinitionFile(p, 1000000); }},
        {"a million field definitions", [](const fs::path& p) { manyFieldsFile(p, 1000000); }},
    };
    std::printf("%-36s %10s %10s %7s %8s  %s\n", "case", "file MiB", "peak MiB", "ratio", "seconds", "result");
    for (const Case& c : cases) {
        const fs::path path = scratch / "hostile.DATA";
        c.make(path);
        const double fileMiB = static_cast<double>(fs::file_size(path)) / (1 << 20);
        const Outcome outcome = loadInChild(path);
        const double peakMiB = static_cast<double>(outcome.peakKiB) / 1024;
        std::printf("%-36s %10.1f %10.1f %7.2f %8.2f  %s\n", c.name, fileMiB, peakMiB, peakMiB / fileMiB,
                    outcome.seconds, outcome.result.c_str());
        std::fflush(stdout);
        fs::remove(path);
    }
    fs::remove_all(scratch);
    return 0;
}
