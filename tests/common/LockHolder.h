#pragma once

#include <QByteArray>
#include <QSysInfo>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

// Another program holding a folder: a live process whose executable is named `program` ("zalvo",
// "zalvo-copias", ...; a copy of sleep under that name) and the lock file written as Qt's QLockFile writes
// it for that process. Ends the process and removes the lock file when it goes.
class LockHolder {
public:
    LockHolder(const std::filesystem::path& scratch, const std::string& program,
               const std::filesystem::path& folder)
        : lockFile_(folder / ".zalvo.lock") {
        const std::filesystem::path executable = scratch / program;
        std::filesystem::copy_file("/bin/sleep", executable,
                                   std::filesystem::copy_options::overwrite_existing);
        pid_ = ::fork();
        if (pid_ < 0)
            throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            ::execl(executable.c_str(), program.c_str(), "600", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The name shows in /proc only once the child has run exec.
        const std::filesystem::path exe = "/proc/" + std::to_string(pid_) + "/exe";
        for (int i = 0; i < 500; ++i) {
            std::error_code error;
            if (std::filesystem::read_symlink(exe, error).filename() == program)
                break;
            ::usleep(10'000);
        }
        std::ofstream(lockFile_, std::ios::binary) << pid_ << '\n'
                                                   << program << '\n'
                                                   << QSysInfo::machineHostName().toStdString() << '\n'
                                                   << QSysInfo::machineUniqueId().toStdString() << '\n'
                                                   << QSysInfo::bootUniqueId().toStdString() << '\n';
    }
    ~LockHolder() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        std::error_code error;
        std::filesystem::remove(lockFile_, error);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

private:
    std::filesystem::path lockFile_;
    pid_t pid_ = -1;
};
