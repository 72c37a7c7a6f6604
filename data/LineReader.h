#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "data/FileDescriptor.h"

// Counts line breaks as a text editor does, for messages that name a line: LF, CR LF and a lone CR each
// end one line (the reader also ends lines at byte 0 and skips empty ones, which an editor does not).
struct LineBreaks {
    std::size_t count = 0;
    bool afterCR = false;
    void add(char c) {
        if (c == '\r' || (c == '\n' && !afterCR))
            ++count;
        afterCR = c == '\r';
    }
};

// Splits a file into lines the way the table text file reader wants them: a line ends at the first
// CR, LF or byte 0, and every such byte right after it is consumed too, so empty lines never appear.
// The file is read in blocks; a line's content never depends on where the blocks end. The lines are cut
// by TextLines' own rule.
class LineReader {
public:
    // Takes ownership of an open file descriptor.
    explicit LineReader(int fd, std::size_t blockSize = 8192);
    ~LineReader() = default;
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next line, valid until the next call; false at the end of the file. Throws FileReadError on a read
    // error.
    bool next(std::string_view& line);
    // Where the last line returned ends in the file (the offset of its line end, or the file's end).
    std::uint64_t position() const { return lineEnd_; }
    // The number of the last line returned as an editor counts lines (see LineBreaks), from 1.
    std::size_t lineNumber() const { return lineNumber_; }

private:
    bool fill();

    FileDescriptor fd_;
    std::size_t blockSize_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    std::uint64_t base_ = 0; // the file offset of buffer_[0]
    std::uint64_t lineEnd_ = 0;
    LineBreaks breaks_;
    std::size_t lineNumber_ = 0;
};

// The table text file's line splitting, over text already in memory, from `position` on.
class TextLines {
public:
    explicit TextLines(std::string_view text, std::size_t position = 0) : text_(text), position_(position) {}

    // The next line, a view into the text; false at its end.
    bool next(std::string_view& line) {
        while (position_ < text_.size() && isLineEnd(text_[position_]))
            ++position_;
        if (position_ >= text_.size())
            return false;
        const std::size_t start = position_;
        position_ = lineEnd(text_, position_);
        line = text_.substr(start, position_ - start);
        return true;
    }
    // Where the last line returned ends (the offset of its line end, or the text's end); where the next
    // line's search starts.
    std::size_t position() const { return position_; }
    // The number of the last line returned as an editor counts lines (see LineBreaks), from 1. Counted
    // when asked, from the text's start: for messages.
    std::size_t lineNumber() const {
        std::size_t start = position_;
        while (start > 0 && !isLineEnd(text_[start - 1]))
            --start;
        LineBreaks breaks;
        for (const char c : text_.substr(0, start))
            breaks.add(c);
        return breaks.count + 1;
    }

    static bool isLineEnd(char c) { return c == '\r' || c == '\n' || c == '\0'; }

    // The first CR, LF or byte 0 of `text` from `from` on (the text's end if none), eight bytes at a
    // time: a byte of a word is flagged when it is zero after XOR with CR, LF or 0; the lowest flag is
    // the first such byte (the flags above it may be false).
    static std::size_t lineEnd(std::string_view text, std::size_t from) {
        constexpr std::uint64_t ones = 0x0101010101010101u;
        constexpr std::uint64_t highs = 0x8080808080808080u;
        const auto zeroBytes = [](std::uint64_t word) { return (word - ones) & ~word & highs; };
        while (from + 8 <= text.size()) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + from, 8);
            const std::uint64_t found =
                zeroBytes(word) | zeroBytes(word ^ (ones * '\r')) | zeroBytes(word ^ (ones * '\n'));
            if (found != 0) {
                if constexpr (std::endian::native == std::endian::little)
                    return from + static_cast<std::size_t>(std::countr_zero(found)) / 8;
                break;
            }
            from += 8;
        }
        while (from < text.size() && !isLineEnd(text[from]))
            ++from;
        return from;
    }

private:
    std::string_view text_;
    std::size_t position_;
};
