/*
 * Checks that FileDescriptor owns at most one descriptor and closes it exactly when it should: on
 * destruction, replacement or close, but not after release or a move. The tests keep the bare
 * number aside and ask the system whether it is still open.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "data/FileDescriptor.h"

namespace {

// F_GETFD changes nothing and fails with -1 on a number that is not open.
bool isOpen(int fd) {
    return ::fcntl(fd, F_GETFD) != -1;
}

int openNull() {
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    return fd;
}

TEST(FileDescriptor, ClosesWhatItHoldsWhenItGoes) {
    int fd = -1;
    {
        const FileDescriptor owner(openNull());
        fd = owner.get();
        EXPECT_TRUE(owner.valid());
        EXPECT_TRUE(isOpen(fd));
    }
    // Nothing may be opened before this check, since the system hands out the lowest free number
    // again.
    EXPECT_FALSE(isOpen(fd));
}

TEST(FileDescriptor, ReleaseHandsTheDescriptorOverOpen) {
    FileDescriptor owner(openNull());
    const int fd = owner.release();
    EXPECT_FALSE(owner.valid());
    EXPECT_EQ(owner.get(), -1);
    { const FileDescriptor gone(std::move(owner)); }
    EXPECT_TRUE(isOpen(fd));
    ::close(fd);
}

TEST(FileDescriptor, MovingPassesOwnershipOnceAndClosesWhatWasReplaced) {
    FileDescriptor first(openNull());
    const int firstFd = first.get();
    FileDescriptor second(std::move(first));
    // What a move leaves behind is the point here.
    EXPECT_FALSE(first.valid()); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(second.get(), firstFd);

    FileDescriptor third(openNull());
    const int thirdFd = third.get();
    third = std::move(second);
    EXPECT_FALSE(isOpen(thirdFd));
    EXPECT_EQ(third.get(), firstFd);
    EXPECT_TRUE(isOpen(firstFd));

    // The new descriptor is opened before reset closes the old one, so it cannot take over
    // firstFd's number and spoil the next check.
    third.reset(openNull());
    EXPECT_FALSE(isOpen(firstFd));
}

TEST(FileDescriptor, CloseReportsTheResultAndLeavesItEmpty) {
    FileDescriptor owner(openNull());
    const int fd = owner.get();
    EXPECT_EQ(owner.close(), 0);
    EXPECT_FALSE(owner.valid());
    EXPECT_FALSE(isOpen(fd));
    EXPECT_EQ(owner.close(), 0); // nothing left to close

    // A descriptor that was never open: close() says so instead of hiding it.
    FileDescriptor stale(fd);
    errno = 0;
    EXPECT_EQ(stale.close(), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_FALSE(stale.valid());
}

} // namespace
