/*
 * Judges versions of a data file and remembers the verdicts in a small text index, so that an
 * unchanged file need not be read again. The index is a header, one line for each entry and a
 * closing checksum line. A caller reads it, asks for a verdict by the file's present identity,
 * stores what it had to judge itself, drops the entries of removed copies and writes it back.
 * Nothing reaches the disk before `write`, and an index that fails a check on reading counts as
 * empty.
 */
#include "data/CopyVerdicts.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "data/Errors.h"
#include "data/SafeFile.h"
#include "data/TempFile.h"
#include "data/VersionCheck.h"

using KeptCopies::Verdict;

namespace {

// An index that does not begin with this text is taken as empty, so a change of the line format
// needs a new header.
constexpr std::string_view indexHeader = "zalvo-veredictos 1";
constexpr std::size_t maxIndexBytes = 1 << 20;

std::string indexName(std::string_view dataFileName) {
    std::string name(".");
    name.append(dataFileName).append(".veredictos");
    return name;
}

// A whole version is written as its bare record count, the others as a word, so one field carries
// both state and count. parseVerdictWord must understand whatever is written here.
std::string verdictWord(const Verdict& verdict) {
    switch (verdict.state) {
    case Verdict::State::Whole:
        return std::to_string(verdict.records);
    case Verdict::State::Cut:
        return "cortada";
    case Verdict::State::Damaged:
        break;
    }
    return "danada";
}

std::optional<Verdict> parseVerdictWord(const std::string& word) {
    if (word == "cortada")
        return Verdict{Verdict::State::Cut, 0};
    if (word == "danada")
        return Verdict{Verdict::State::Damaged, 0};
    // At most 9 digits, so the largest value, 999999999, fits an int and stoi cannot throw. Signs
    // and blanks are refused too.
    if (word.empty() || word.size() > 9 || word.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return Verdict::wholeWith(std::stoi(word));
}

// FNV-1a: enough to tell an index cut or mixed up from one written whole.
std::uint64_t checksum(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        // Without the cast, a byte above 127 could be sign-extended where char is signed and
        // change the upper bits of the hash, so the sum would depend on the platform.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// The last line: the checksum of all before it.
std::string endLine(std::string_view before) {
    // The line feed belongs to the line that `read` compares, so an index that lost only its last
    // byte is refused too.
    std::string line("fin ");
    line.append(std::to_string(checksum(before))).append("\n");
    return line;
}

// The order of the four numbers must match the order in which `read` extracts them.
std::string identityText(const FileIdentity& identity) {
    std::string text = std::to_string(identity.device);
    for (const std::string& part :
         {std::to_string(identity.inode), std::to_string(identity.size), std::to_string(identity.modifiedNs)})
        text.append(" ").append(part);
    return text;
}

} // namespace

FileIdentity identityOf(const struct stat& info) {
    // Seconds and nanoseconds are joined in one number: 2 s and 5 ns give 2000000005. The cast
    // comes before the multiplication, so the product is computed in 64 bits.
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::uint64_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

std::optional<FileIdentity> identityOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return identityOf(info);
}

Verdict judgeVersion(const std::string& path, const std::vector<FieldDef>& layout,
                     std::string_view dataFileName) {
    const VersionCheck check = checkVersion(path, layout, dataFileName);
    // Asked first, so that a cut version keeps its own state and does not fall in with the others
    // that are not whole.
    if (check.cut)
        return {Verdict::State::Cut, 0};
    if (!check.whole())
        return {};
    return Verdict::wholeWith(check.records);
}

VerdictIndex VerdictIndex::read(const std::string& copiesFolder, std::string_view dataFileName) {
    VerdictIndex index;
    // Small by nature: one line a copy. Anything far larger is not ours.
    std::ifstream in(std::filesystem::path(copiesFolder) / indexName(dataFileName), std::ios::binary);
    // One byte more than the limit is asked for, so a file that is too large shows itself without
    // being read to its end. A missing file yields no bytes and fails the checks below.
    std::string text(maxIndexBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > maxIndexBytes)
        return index;
    // The last "fin " is the one that counts, so the same letters within a copy's name do no harm.
    // Everything from there on must equal the expected line, so bytes added after it are refused
    // as well.
    const std::size_t end = text.rfind("fin ");
    if (end == std::string::npos || !text.starts_with(indexHeader) ||
        std::string_view(text).substr(end) != endLine(std::string_view(text).substr(0, end)))
        return index;
    std::istringstream lines(text.substr(0, end));
    std::string line;
    std::getline(lines, line); // the header
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string kind, word, name;
        FileIdentity identity;
        fields >> kind >> identity.device >> identity.inode >> identity.size >> identity.modifiedNs >> word;
        const auto verdict = parseVerdictWord(word);
        // One bad line discards the entries already read too: the index is used entire or not at
        // all. A failed extraction earlier in the line also ends up here.
        if (!fields || !verdict)
            return {};
        // The entry for the data file has no name after its verdict; that of a copy must have one.
        // If a name comes twice, the later line wins.
        if (kind == "actual")
            index.current_ = Entry{identity, *verdict};
        else if (kind == "copia" && (fields >> name))
            index.copies_[name] = Entry{identity, *verdict};
        else
            return {};
    }
    return index;
}

std::optional<Verdict> VerdictIndex::current(const FileIdentity& identity) const {
    // All four parts of the identity must match. Otherwise the caller gets nothing and has to
    // judge the file itself.
    if (current_ && current_->identity == identity)
        return current_->verdict;
    return std::nullopt;
}

void VerdictIndex::setCurrent(const FileIdentity& identity, Verdict verdict) {
    current_ = Entry{identity, verdict};
}

std::optional<Verdict> VerdictIndex::copy(const std::string& name, const FileIdentity& identity) const {
    const auto found = copies_.find(name);
    if (found != copies_.end() && found->second.identity == identity)
        return found->second.verdict;
    return std::nullopt;
}

void VerdictIndex::setCopy(const std::string& name, const FileIdentity& identity, Verdict verdict) {
    copies_[name] = Entry{identity, verdict};
}

void VerdictIndex::keepCopies(const std::vector<std::string>& names) {
    std::map<std::string, Entry> kept;
    // A name without an entry is passed over, so the full list of present copies can be given.
    for (const std::string& name : names)
        if (const auto found = copies_.find(name); found != copies_.end())
            kept.insert(*found);
    copies_ = std::move(kept);
}

bool VerdictIndex::write(const std::string& copiesFolder, std::string_view dataFileName, FileOps& ops) const {
    std::string text(indexHeader);
    text += '\n';
    const auto addLine = [&text](std::string_view kind, const Entry& entry, std::string_view name) {
        text.append(kind).append(" ").append(identityText(entry.identity));
        text.append(" ").append(verdictWord(entry.verdict));
        if (!name.empty())
            text.append(" ").append(name);
        text.append("\n");
    };
    if (current_)
        addLine("actual", *current_, {});
    // The map is ordered by name, so the same entries give the same text.
    for (const auto& [name, entry] : copies_)
        addLine("copia", entry, name);
    // Must stay the last addition: the sum covers the header and every line before it.
    text += endLine(text);
    const std::string name = indexName(dataFileName);
    try {
        TempFile file(copiesFolder, name, name, ops);
        file.keepPermissionsOf((std::filesystem::path(copiesFolder) / name).string(), false);
        file.write(text);
        file.commitOver((std::filesystem::path(copiesFolder) / name).string());
    } catch (const EFileError&) {
        return false;
    }
    return true;
}
