#pragma once

#include <compare>
#include <string>
#include <string_view>
#include <variant>

// Text as the data files hold it: Windows-1252 bytes (field values of Movimientos.DATA, Productos.DATA).
// Messages and the screen use UTF-8; the two meet only through fromUtf8 and toUtf8, so one is never
// taken for the other.
class FileText {
public:
    FileText() = default;
    // A constant in plain ASCII (the same bytes in both encodings) stands for itself; any other byte stops
    // the build: write such a constant in UTF-8 and convert it with fromUtf8.
    consteval FileText(const char* ascii) : text_(std::string_view(ascii)) {
        for (const char c : std::get<std::string_view>(text_))
            if (static_cast<unsigned char>(c) >= 0x80)
                throw "not ASCII: write the text in UTF-8 and convert it with FileText::fromUtf8";
    }
    // Bytes that already are Windows-1252 (read from a file, or made by the data layer).
    static FileText fromBytes(std::string bytes);
    // A character that Windows-1252 cannot hold becomes '?'.
    static FileText fromUtf8(std::string_view utf8);

    std::string_view bytes() const {
        if (const auto* constant = std::get_if<std::string_view>(&text_))
            return *constant;
        return std::get<std::string>(text_);
    }
    std::string toUtf8() const;
    bool empty() const { return bytes().empty(); }

    friend bool operator==(const FileText& a, const FileText& b) { return a.bytes() == b.bytes(); }
    friend std::strong_ordering operator<=>(const FileText& a, const FileText& b) {
        return a.bytes() <=> b.bytes();
    }

private:
    // A constant keeps its bytes where the program holds them; any other text owns its copy.
    std::variant<std::string_view, std::string> text_;
};
