#include "data/LineReader.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "data/Errors.h"

LineReader::LineReader(int fd, std::size_t blockSize)
    : fd_(fd), blockSize_(blockSize == 0 ? 1 : blockSize), buffer_(blockSize_ * 2) {}

bool LineReader::fill() {
    if (atEnd_)
        return false;
    // Keep the unread part at the front; grow only when a single line outgrows the buffer.
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        base_ += begin_;
        end_ -= begin_;
        begin_ = 0;
    }
    if (buffer_.size() - end_ < blockSize_)
        buffer_.resize(std::max(buffer_.size() * 2, end_ + blockSize_));
    for (;;) {
        const ssize_t count = ::read(fd_.get(), buffer_.data() + end_, blockSize_);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw FileReadError("read error");
        if (count == 0) {
            atEnd_ = true;
            return false;
        }
        end_ += static_cast<std::size_t>(count);
        return true;
    }
}

bool LineReader::next(std::string_view& line) {
    // Line ends left over from the previous line (possibly in the next block) are consumed first.
    for (;;) {
        while (begin_ < end_ && TextLines::isLineEnd(buffer_[begin_]))
            breaks_.add(buffer_[begin_++]);
        if (begin_ < end_) {
            breaks_.add(buffer_[begin_]); // a line's first byte: a CR before it ended a line alone
            lineNumber_ = breaks_.count + 1;
            break;
        }
        if (!fill())
            return false;
    }
    // A line that runs to the end of the buffer may go on in the next block; only the new bytes are
    // searched again.
    std::size_t scanned = begin_;
    for (;;) {
        const std::size_t found = TextLines::lineEnd(std::string_view(buffer_.data(), end_), scanned);
        if (found < end_) {
            line = std::string_view(buffer_.data() + begin_, found - begin_);
            lineEnd_ = base_ + found;
            breaks_.add(buffer_[found]);
            begin_ = found + 1;
            return true;
        }
        const std::size_t offset = end_ - begin_;
        if (!fill()) {
            line = std::string_view(buffer_.data() + begin_, end_ - begin_);
            lineEnd_ = base_ + end_;
            begin_ = end_;
            return true;
        }
        scanned = begin_ + offset;
    }
}
