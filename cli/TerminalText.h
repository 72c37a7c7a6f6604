#pragma once

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

// Text for the terminal. A description, a cell or a file name may hold bytes that drive the terminal
// (ESC sequences retitle it or move the cursor) or a NUL that cuts a message short; shown through this,
// every control character (C0, DEL, C1) and every byte that is not UTF-8 appears as "\xNN" and the rest
// of the text follows whole. With `keepLineEnds`, LF stays a line end (for whole messages); without
// it, LF is escaped too (for quoted text, which is one line).
std::string shownOnTerminal(std::string_view text, bool keepLineEnds = false);

// A stream buffer that passes every line written to it through shownOnTerminal (line ends kept) before
// it reaches `target`. Lines are held until their end, a flush or the buffer's end, so a character
// written in pieces is judged whole.
class TerminalTextBuffer : public std::streambuf {
public:
    explicit TerminalTextBuffer(std::ostream& target) : target_(target) {}
    ~TerminalTextBuffer() override { sync(); }
    TerminalTextBuffer(const TerminalTextBuffer&) = delete;
    TerminalTextBuffer& operator=(const TerminalTextBuffer&) = delete;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    std::ostream& target_;
    std::string pending_;
};
