// SPDX-License-Identifier: MIT
#include "keeping/WholeFile.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace runtime::detail {

namespace {

// The new file's name beside the one it replaces: hidden, and within a name's longest.
constexpr std::size_t RandomLetters = 6;
constexpr std::size_t LongestName = NAME_MAX;
// Hidden names tried before giving up: another file that has one is a rare chance.
constexpr int NameTries = 100;
// The extended attribute that holds a file's access control list.
constexpr const char* AccessList = "system.posix_acl_access";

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

// A link another user may have laid for the process, as the kernel's protected_symlinks sees
// it: in a folder that anyone may write to and no one may rename in but their own (the sticky
// bit, as the system's temporary folder), owned by neither the process nor the folder's owner.
// Followed by root, it would lead the picture into any file at all.
bool plantedLink(const std::string& name, const struct stat& link)
{
    const std::size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : name.substr(0, slash);
    struct stat shared = {};
    if (stat(folder.c_str(), &shared) != 0) {
        return false;
    }
    const bool open = (shared.st_mode & S_ISVTX) != 0 && (shared.st_mode & S_IWOTH) != 0;
    return open && link.st_uid != geteuid() && link.st_uid != shared.st_uid;
}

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
        if (plantedLink(name, entry)) {
            return "it is a symbolic link of another user's in a folder that anyone may write";
        }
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
            return std::string("it is a symbolic link to ")
                .append(kindOf(entry.st_mode))
                .append(", not to a regular file");
        }
        target.path = resolved.get();
    } else if (!S_ISREG(entry.st_mode)) {
        return std::string("it is ").append(kindOf(entry.st_mode)).append(", not a regular file");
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

// What of the old file can be carried over: its extended attributes, its access list among
// them, as far as the process may set them.
void copyAttributes(const std::string& path, int descriptor)
{
    const ssize_t listed = listxattr(path.c_str(), nullptr, 0);
    std::vector<char> names(listed > 0 ? static_cast<std::size_t>(listed) : 0);
    const ssize_t got = listed > 0 ? listxattr(path.c_str(), names.data(), names.size()) : 0;
    bool accessList = false;
    for (std::size_t at = 0; got > 0 && at < static_cast<std::size_t>(got);) {
        const char* name = names.data() + at;
        at += std::strlen(name) + 1;
        accessList = accessList || std::strcmp(name, AccessList) == 0;
        const ssize_t size = getxattr(path.c_str(), name, nullptr, 0);
        std::vector<char> value(size > 0 ? static_cast<std::size_t>(size) : 0);
        const ssize_t read =
            size > 0 ? getxattr(path.c_str(), name, value.data(), value.size()) : 0;
        if (read >= 0) {
            // Refused where the process may not set it (another's security label, say).
            (void)fsetxattr(descriptor, name, value.data(), static_cast<std::size_t>(read), 0);
        }
    }
    // One the folder's default list gave the new file, where the old had none.
    if (!accessList) {
        (void)fremovexattr(descriptor, AccessList);
    }
}

// The replacement takes the old file's owner where the process may give it, its attributes and
// its mode.
std::optional<std::string> takeOver(int descriptor, const Target& target)
{
    const struct stat& existing = *target.existing;
    // As made, not as the process is: a folder may give new files its own group.
    struct stat made = {};
    if (fstat(descriptor, &made) != 0) {
        return reasonOf(errno);
    }
    if (existing.st_uid != made.st_uid || existing.st_gid != made.st_gid) {
        // Root may give both; an owner may give a group of theirs; others keep what they make.
        if (fchown(descriptor, existing.st_uid, existing.st_gid) != 0 &&
            fchown(descriptor, static_cast<uid_t>(-1), existing.st_gid) != 0) {
            // The new file stays the process's own.
        }
    }
    copyAttributes(target.path, descriptor);
    // After the owner, which would clear a set-user-ID bit, and the access list, whose mask
    // is the group's bits of the mode.
    constexpr mode_t Permissions = 07777;
    return fchmod(descriptor, existing.st_mode & Permissions) == 0 ? std::nullopt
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

// The signals that end a program at a user's or a session's word. While a name is given to the
// new file and moved over the old one, they wait, and end the program as usual once it is
// done: no name is left behind. SIGKILL cannot wait; it may leave the hidden name only in that
// moment, between one system call and the next. Where the file system has no unnamed files,
// the named one is removed as they arrive, and they end the program at once.
constexpr std::array EndingSignals{SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t waiting = 0;
// The named file to remove when one of them arrives; empty while the file has no name.
char removeOnSignal[PATH_MAX] = {};
struct sigaction before[EndingSignals.size()] = {};

void restoreSignal(int number)
{
    for (std::size_t i = 0; i < EndingSignals.size(); ++i) {
        if (EndingSignals[i] == number) {
            sigaction(number, &before[i], nullptr);
        }
    }
}

void signalArrived(int number)
{
    if (removeOnSignal[0] != '\0') {
        unlink(removeOnSignal);
        removeOnSignal[0] = '\0';
        // Delivered as the handler returns, as it was handled before.
        restoreSignal(number);
        raise(number);
        return;
    }
    waiting = number;
}

// For its lifetime, the ending signals are held as above; those the process ignores stay so.
class SignalsHeld {
public:
    explicit SignalsHeld(const std::string& named = {})
    {
        std::snprintf(removeOnSignal, sizeof removeOnSignal, "%s", named.c_str());
        struct sigaction hold = {};
        hold.sa_handler = &signalArrived;
        sigfillset(&hold.sa_mask);
        for (std::size_t i = 0; i < EndingSignals.size(); ++i) {
            sigaction(EndingSignals[i], nullptr, &before[i]);
            if (before[i].sa_handler != SIG_IGN) {
                sigaction(EndingSignals[i], &hold, nullptr);
            }
        }
    }
    ~SignalsHeld()
    {
        removeOnSignal[0] = '\0';
        for (std::size_t i = 0; i < EndingSignals.size(); ++i) {
            sigaction(EndingSignals[i], &before[i], nullptr);
        }
        if (const int number = waiting; number != 0) {
            waiting = 0;
            raise(number);
        }
    }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
};

// A hidden name beside `base`, within a name's longest, that no file has yet.
std::string hiddenName(const std::string& base)
{
    static constexpr std::string_view Letters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[RandomLetters] = {};
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        // The clock's and the process's, where the system has no randomness to give.
        const auto seed = static_cast<unsigned long>(std::time(nullptr)) ^
                          static_cast<unsigned long>(getpid()) << 16;
        for (std::size_t i = 0; i < sizeof random; ++i) {
            random[i] = static_cast<unsigned char>(seed >> (i * 5) ^ std::rand());
        }
    }
    std::string name(1, '.');
    name.append(base, 0, LongestName - 2 - RandomLetters);
    name += '.';
    for (const unsigned char byte : random) {
        name += Letters[byte % Letters.size()];
    }
    return name;
}

// Gives the unnamed file `descriptor` the name `name` in `folder`.
int linkUnnamed(int descriptor, int folder, const std::string& name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
    if (linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return 0;
    }
    // Without /proc, the file itself, which needs the right to find any file.
    if (errno == ENOENT && linkat(descriptor, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) {
        return 0;
    }
    return errno;
}

// The new file's bytes, flushed to the disk, ready to take the name.
std::optional<std::string> fill(int descriptor, const Target& target, std::string_view bytes)
{
    std::optional<std::string> failure;
    if (target.existing) {
        failure = takeOver(descriptor, target);
    }
    if (!failure) {
        failure = writeAll(descriptor, bytes);
    }
    if (!failure && fsync(descriptor) != 0) {
        failure = reasonOf(errno);
    }
    return failure;
}

// Written unnamed, the file needs no removing wherever the program ends; it takes the name
// only when whole. Returns nothing where the file system has no unnamed files.
std::optional<std::optional<std::string>> writeUnnamed(int folder, const std::string& base,
                                                       const Target& target, std::string_view bytes)
{
    // A new file is made as any other program makes it: the mask or the folder's default
    // access list decide. A replacement is the process's alone until it takes the old one's.
    const mode_t mode = target.existing ? 0600 : 0666;
    const int descriptor = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (descriptor < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
            return std::nullopt;
        }
        return reasonOf(errno);
    }
    std::optional<std::string> failure = fill(descriptor, target, bytes);
    if (!failure && !target.existing) {
        // Nothing to replace: the name is the file's at once, unless another took it meanwhile.
        const int error = linkUnnamed(descriptor, folder, base);
        if (error == 0) {
            close(descriptor);
            return std::optional<std::string>();
        }
        if (error != EEXIST) {
            failure = reasonOf(error);
        }
    }
    if (!failure) {
        const SignalsHeld held;
        int error = EEXIST;
        std::string hidden;
        for (int tries = 0; error == EEXIST && tries < NameTries; ++tries) {
            hidden = hiddenName(base);
            error = linkUnnamed(descriptor, folder, hidden);
        }
        if (error != 0) {
            failure = reasonOf(error);
        } else if (renameat(folder, hidden.c_str(), folder, base.c_str()) != 0) {
            failure = reasonOf(errno);
            unlinkat(folder, hidden.c_str(), 0);
        }
    }
    // Some file systems report a failed write only when the file is closed.
    if (close(descriptor) != 0 && errno != EINTR && !failure) {
        failure = reasonOf(errno);
    }
    return failure;
}

// Where the file system has no unnamed files: a hidden one beside the old, removed at any end
// but SIGKILL.
std::optional<std::string> writeNamed(int folder, const std::string& folderName,
                                      const std::string& base, const Target& target,
                                      std::string_view bytes)
{
    const mode_t mode = target.existing ? 0600 : 0666;
    std::string hidden;
    int descriptor = -1;
    std::optional<SignalsHeld> held;
    for (int tries = 0; descriptor < 0 && tries < NameTries; ++tries) {
        hidden = hiddenName(base);
        held.reset();
        held.emplace(folderName + '/' + hidden);
        descriptor = openat(folder, hidden.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
        if (descriptor < 0 && errno != EEXIST) {
            return reasonOf(errno);
        }
    }
    if (descriptor < 0) {
        return reasonOf(EEXIST);
    }
    std::optional<std::string> failure = fill(descriptor, target, bytes);
    if (close(descriptor) != 0 && errno != EINTR && !failure) {
        failure = reasonOf(errno);
    }
    if (!failure && renameat(folder, hidden.c_str(), folder, base.c_str()) != 0) {
        failure = reasonOf(errno);
    }
    if (failure) {
        unlinkat(folder, hidden.c_str(), 0);
    }
    return failure;
}

} // namespace

std::optional<std::string> writeWholeFile(const std::string& name, std::string_view bytes)
{
    Target target;
    if (std::optional<std::string> refused = findTarget(name, target)) {
        return refused;
    }
    const std::size_t slash = target.path.rfind('/');
    const std::string folderName = slash == std::string::npos ? std::string(".")
                                   : slash == 0               ? std::string("/")
                                                              : target.path.substr(0, slash);
    const std::string base =
        slash == std::string::npos ? target.path : target.path.substr(slash + 1);
    const int folder = open(folderName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        return reasonOf(errno);
    }
    std::optional<std::optional<std::string>> unnamed = writeUnnamed(folder, base, target, bytes);
    std::optional<std::string> failure =
        unnamed ? *unnamed : writeNamed(folder, folderName, base, target, bytes);
    if (!failure) {
        // Best effort: once the rename is made, the old file is gone whatever this says, and
        // some file systems cannot flush a folder at all.
        (void)fsync(folder);
    }
    close(folder);
    return failure;
}

} // namespace runtime::detail
