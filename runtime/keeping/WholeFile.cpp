// SPDX-License-Identifier: MIT
#include "keeping/WholeFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime::detail {

namespace {

// The new file's name beside the one it replaces: hidden, and within a name's longest.
constexpr std::string_view TemporarySuffix = ".XXXXXX";
constexpr std::size_t LongestName = NAME_MAX;

std::string reasonOf(int error)
{
    return std::strerror(error);
}

// What a name that is not a regular file names instead.
std::string kindOf(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a regular file";
}

// The file to replace: where it is, and what it was if it exists.
struct Target {
    std::string path;
    std::optional<struct stat> existing;
};

// Finds the file `name` leads to without opening anything: opening a named pipe waits for a
// writer, a device may do anything. Returns why not where there is none that may be replaced.
std::optional<std::string> findTarget(const std::string& name, Target& target)
{
    struct stat entry = {};
    if (lstat(name.c_str(), &entry) != 0) {
        if (errno != ENOENT) {
            return reasonOf(errno);
        }
        target.path = name;
        return std::nullopt;
    }
    if (S_ISLNK(entry.st_mode)) {
        // Written through: the file the link leads to is replaced, in its own folder.
        const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(name.c_str(), nullptr),
                                                                   &std::free);
        if (!resolved) {
            return errno == ENOENT ? "it is a symbolic link to nothing" : reasonOf(errno);
        }
        if (stat(resolved.get(), &entry) != 0) {
            return reasonOf(errno);
        }
        if (!S_ISREG(entry.st_mode)) {
            return "it is a symbolic link to " + kindOf(entry.st_mode) + ", not to a regular file";
        }
        target.path = resolved.get();
    } else if (!S_ISREG(entry.st_mode)) {
        return "it is " + kindOf(entry.st_mode) + ", not a regular file";
    } else {
        target.path = name;
    }
    // As an ordinary write would be refused, and as root would not be.
    if (faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) {
        return reasonOf(errno);
    }
    target.existing = entry;
    return std::nullopt;
}

// The permissions a file made anew gets: all but those the process's mask takes away.
mode_t newFileMode()
{
    constexpr mode_t Everyone = 0666;
    // Read, not set and set back, where the system tells: another thread may be making files.
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned int mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status) != nullptr) {
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        }
        std::fclose(status);
        if (found) {
            return Everyone & ~static_cast<mode_t>(mask);
        }
    }
    const mode_t mask = umask(0);
    umask(mask);
    return Everyone & ~mask;
}

// The replacement takes the old file's owner where the process may give it, and its mode.
std::optional<std::string> takeOver(int descriptor, const std::optional<struct stat>& existing)
{
    if (!existing) {
        return fchmod(descriptor, newFileMode()) == 0 ? std::nullopt
                                                      : std::optional(reasonOf(errno));
    }
    // As made, not as the process is: a folder may give new files its own group.
    struct stat made = {};
    if (fstat(descriptor, &made) != 0) {
        return reasonOf(errno);
    }
    if (existing->st_uid != made.st_uid || existing->st_gid != made.st_gid) {
        // Root may give both; an owner may give a group of theirs; others keep what they make.
        if (fchown(descriptor, existing->st_uid, existing->st_gid) != 0 &&
            fchown(descriptor, static_cast<uid_t>(-1), existing->st_gid) != 0) {
            // The new file stays the process's own.
        }
    }
    // After the owner, which would clear a set-user-ID bit.
    constexpr mode_t Permissions = 07777;
    return fchmod(descriptor, existing->st_mode & Permissions) == 0
               ? std::nullopt
               : std::optional(reasonOf(errno));
}

std::optional<std::string> writeAll(int descriptor, std::string_view bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = write(descriptor, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // A write that takes nothing and says nothing: there is no room for more.
            return reasonOf(written < 0 ? errno : ENOSPC);
        }
        done += static_cast<std::size_t>(written);
    }
    return std::nullopt;
}

// Best effort: once the rename is made, the old file is gone whatever this says, and some file
// systems cannot flush a folder at all.
void flushFolder(const std::string& folder)
{
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        (void)fsync(descriptor);
        close(descriptor);
    }
}

} // namespace

std::optional<std::string> writeWholeFile(const std::string& name, std::string_view bytes)
{
    Target target;
    if (std::optional<std::string> refused = findTarget(name, target)) {
        return refused;
    }
    const std::size_t slash = target.path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : target.path.substr(0, slash);
    const std::string base =
        slash == std::string::npos ? target.path : target.path.substr(slash + 1);
    std::string temporary = folder + "/." +
                            base.substr(0, LongestName - 1 - TemporarySuffix.size()) +
                            std::string(TemporarySuffix);
    const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        return reasonOf(errno);
    }
    std::optional<std::string> failure = takeOver(descriptor, target.existing);
    if (!failure) {
        failure = writeAll(descriptor, bytes);
    }
    if (!failure && fsync(descriptor) != 0) {
        failure = reasonOf(errno);
    }
    // Some file systems report a failed write only when the file is closed.
    if (close(descriptor) != 0 && errno != EINTR && !failure) {
        failure = reasonOf(errno);
    }
    if (!failure && rename(temporary.c_str(), target.path.c_str()) != 0) {
        failure = reasonOf(errno);
    }
    if (failure) {
        unlink(temporary.c_str());
        return failure;
    }
    flushFolder(folder);
    return std::nullopt;
}

} // namespace runtime::detail
