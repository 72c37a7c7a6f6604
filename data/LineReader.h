#pragma once

#include <string>
#include <string_view>
#include <vector>

// Splits a file into lines the way the table text file reader wants them: a line ends at the first
// CR, LF or byte 0, and every such byte right after it is consumed too, so empty lines never appear.
// The file is read in blocks; a line's content never depends on where the blocks end.
class LineReader {
public:
    // Takes ownership of an open file descriptor.
    explicit LineReader(int fd, std::size_t blockSize = 8192);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next line, valid until the next call; false at the end of the file. Throws on a read error.
    bool next(std::string_view& line);

private:
    bool fill();

    int fd_;
    std::size_t blockSize_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
};

// The same splitting over text already in memory, from `position` on.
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
        while (position_ < text_.size() && !isLineEnd(text_[position_]))
            ++position_;
        line = text_.substr(start, position_ - start);
        return true;
    }
    // Where the next line's search starts.
    std::size_t position() const { return position_; }

    static bool isLineEnd(char c) { return c == '\r' || c == '\n' || c == '\0'; }

private:
    std::string_view text_;
    std::size_t position_;
};
