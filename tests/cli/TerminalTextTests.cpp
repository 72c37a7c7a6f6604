#include <sstream>

#include <gtest/gtest.h>

#include "cli/TerminalText.h"

TEST(TerminalText, ControlCharactersAndBrokenBytesShowEscapedTheRestWhole) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        std::string shown;
        std::string shownKeepingLineEnds;
    } cases[] = {
        {"a\x1B]0;x\x07z", "a\\x1B]0;x\\x07z", "a\\x1B]0;x\\x07z"},
        {"uno\0dos"s, "uno\\x00dos", "uno\\x00dos"},
        {"a\nb\r\tc\x7F", R"(a\x0Ab\x0D\x09c\x7F)", "a\nb\\x0D\\x09c\\x7F"},
        // C1 controls in UTF-8, and bytes that are not UTF-8 (a lone 0x9B is CSI on some terminals).
        {"\xC2\x9B"
         "2J\xC2\x81",
         "\\x9B2J\\x81", "\\x9B2J\\x81"},
        {"\x9B\xC3(\xED\xA0\x80", R"(\x9B\xC3(\xED\xA0\x80)", R"(\x9B\xC3(\xED\xA0\x80)"},
        // Printable UTF-8 passes: no-break space, accents, the euro, a four-byte character.
        {"\xC2\xA0"
         "Ma\xC3\xADz \xE2\x82\xAC \xF0\x9F\x8D\x93",
         "\xC2\xA0"
         "Ma\xC3\xADz \xE2\x82\xAC \xF0\x9F\x8D\x93",
         "\xC2\xA0"
         "Ma\xC3\xADz \xE2\x82\xAC \xF0\x9F\x8D\x93"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(shownOnTerminal(c.text), c.shown);
        EXPECT_EQ(shownOnTerminal(c.text, true), c.shownKeepingLineEnds);
    }
}

// A stream's text reaches the buffer in pieces; a character split between two writes is still judged
// whole, and what is left unended comes out at the flush.
TEST(TerminalText, StreamBufferEscapesWhatPassesThrough) {
    std::ostringstream target;
    {
        TerminalTextBuffer buffer(target);
        std::ostream out(&buffer);
        out << "Ma\xC3";
        out << "\xADz\x1B\n" << 'x' << '\x07';
        out.flush();
        EXPECT_EQ(target.str(), "Ma\xC3\xADz\\x1B\nx\\x07");
        out << "fin";
    }
    EXPECT_EQ(target.str(), "Ma\xC3\xADz\\x1B\nx\\x07fin");
}
