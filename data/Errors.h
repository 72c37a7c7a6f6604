#pragma once

#include <stdexcept>
#include <string>

// Every failure the program reports carries its Spanish message in UTF-8, ready to be shown as it is
// (texts quoted from the data, which are Windows-1252, are converted when the message is made).
class ZalvoError : public std::runtime_error {
public:
    explicit ZalvoError(const std::string& message) : std::runtime_error(message) {}
};

// Failures raised by the record table itself (bad field types, exhausted place numbers).
class EMemTableError : public ZalvoError {
public:
    using ZalvoError::ZalvoError;
};

// A text that cannot be turned into a date or a number.
class EConvertError : public ZalvoError {
public:
    using ZalvoError::ZalvoError;
};

// A file that cannot be created, opened or written.
class EFileError : public ZalvoError {
public:
    using ZalvoError::ZalvoError;
};

// A read of a file that the system refused (an I/O error, a file that shrank while it was read). Not one
// of the program's messages: the code that knows which file it was turns it into that file's read message
// (msgReadError) and catches only this type, so that no other failure is relabelled.
class FileReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replaces each "%s" / "%d" in order with the given arguments, as the program's messages expect.
std::string formatMessage(const std::string& pattern, std::initializer_list<std::string> args);
