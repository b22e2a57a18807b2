// SPDX-License-Identifier: MIT
#pragma once

// Real file systems as a careless or hostile user meets them, for the tests that write files: a
// disk that is full, and names that hold something other than a regular file.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace testing {

// A file system of its own on `folder`, `bytes` large, for the object's lifetime: a tmpfs, which
// only root may mount. Where it may not be mounted, mounted() is false and why() says why.
class SmallFileSystem {
public:
    SmallFileSystem(const QString& folder, qint64 bytes)
        : m_folder(QFile::encodeName(folder))
    {
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
        m_mounted = mount("zorvanti-test", m_folder.constData(), "tmpfs", MS_NOSUID,
                          options.constData()) == 0;
        m_error = m_mounted ? 0 : errno;
    }
    ~SmallFileSystem()
    {
        if (m_mounted) {
            umount2(m_folder.constData(), MNT_DETACH);
        }
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return m_mounted; }
    QByteArray why() const
    {
        return "no tmpfs could be mounted for a full disk: " + QByteArray(std::strerror(m_error));
    }

    // Takes what room is left with a file of that name: the disk is full.
    bool fill(const QString& name) const
    {
        const QByteArray path = m_folder + '/' + QFile::encodeName(name);
        const int file = open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (file < 0) {
            return false;
        }
        const QByteArray block(4096, 'f');
        // Down to the last byte, in smaller and smaller writes, until none goes in for want of
        // room.
        int refused = 0;
        for (qsizetype size = block.size(); size > 0;) {
            if (write(file, block.constData(), static_cast<std::size_t>(size)) < 0) {
                refused = errno;
                size /= 2;
            }
        }
        return close(file) == 0 && refused == ENOSPC;
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
    int m_error = 0;
};

// What a name may hold that is not a regular file; a device node only root may make.
enum class Special {
    NamedPipe,
    Folder,
    Socket,
    Device,
    LinkToDevice,
    LinkToNamedPipe,
    LinkLoop,
    LinkToNothing,
};

inline bool needsRoot(Special kind)
{
    return kind == Special::Device || kind == Special::LinkToDevice;
}

// Makes `path` hold such a thing; what a link leads to lies beside it. False if it cannot.
inline bool makeSpecial(Special kind, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const QByteArray beside = name + ".target";
    // The device that discards what is written to it, as /dev/null is.
    const auto device = [](const QByteArray& at) {
        return mknod(at.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    };
    switch (kind) {
    case Special::NamedPipe:
        return mkfifo(name.constData(), 0644) == 0;
    case Special::Folder:
        return mkdir(name.constData(), 0755) == 0;
    case Special::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (name.size() >= qsizetype(sizeof address.sun_path)) {
            return false;
        }
        std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = socket >= 0 && bind(socket, reinterpret_cast<const sockaddr*>(&address),
                                               sizeof address) == 0;
        close(socket);
        return bound;
    }
    case Special::Device:
        return device(name);
    case Special::LinkToDevice:
        return device(beside) && symlink(beside.constData(), name.constData()) == 0;
    case Special::LinkToNamedPipe:
        return mkfifo(beside.constData(), 0644) == 0 &&
               symlink(beside.constData(), name.constData()) == 0;
    case Special::LinkLoop:
        return symlink(beside.constData(), name.constData()) == 0 &&
               symlink(name.constData(), beside.constData()) == 0;
    case Special::LinkToNothing:
        return symlink(beside.constData(), name.constData()) == 0;
    }
    return false;
}

// What `path` holds, and what a link there leads to: unchanged when both are as they were.
inline QByteArray kindsAt(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat entry = {};
    QByteArray kinds;
    if (lstat(name.constData(), &entry) == 0) {
        kinds += QByteArray::number(entry.st_mode & S_IFMT, 8);
    }
    if (stat(name.constData(), &entry) == 0) {
        kinds += " -> " + QByteArray::number(entry.st_mode & S_IFMT, 8) + ' ' +
                 QByteArray::number(static_cast<qulonglong>(entry.st_rdev));
    }
    return kinds;
}

// One entry of a POSIX access control list, as the file system stores it: the tag, the rwx
// bits, and the user's or group's number for a named one.
struct AccessEntry {
    enum Tag : quint16 {
        Owner = 0x01,
        User = 0x02,
        OwningGroup = 0x04,
        Group = 0x08,
        Mask = 0x10,
        Others = 0x20
    };
    Tag tag = Owner;
    quint16 permissions = 0;
    quint32 id = 0xFFFFFFFF;
};

// Sets a file's access list, or a folder's default one for the files made in it, as setfacl
// does: through the attribute that holds it, in the kernel's own format.
inline bool setAccessList(const QByteArray& path, const QList<AccessEntry>& entries,
                          bool folderDefault)
{
    constexpr quint32 Version = 2;
    QByteArray value(reinterpret_cast<const char*>(&Version), sizeof Version);
    for (const AccessEntry& entry : entries) {
        const quint16 tag = entry.tag;
        value.append(reinterpret_cast<const char*>(&tag), sizeof tag);
        value.append(reinterpret_cast<const char*>(&entry.permissions), sizeof entry.permissions);
        value.append(reinterpret_cast<const char*>(&entry.id), sizeof entry.id);
    }
    const char* name = folderDefault ? "system.posix_acl_default" : "system.posix_acl_access";
    return setxattr(path.constData(), name, value.constData(),
                    static_cast<std::size_t>(value.size()), 0) == 0;
}

// A file's extended attributes, its access list among them: each name and its value's bytes,
// one a line, in the file system's order.
inline QByteArray attributesOf(const QByteArray& path)
{
    char names[4096];
    const ssize_t listed = listxattr(path.constData(), names, sizeof names);
    QByteArray all;
    for (ssize_t at = 0; at < listed;) {
        const char* name = names + at;
        at += static_cast<ssize_t>(std::strlen(name)) + 1;
        char value[4096];
        const ssize_t size = getxattr(path.constData(), name, value, sizeof value);
        all += QByteArray(name) + '=' + QByteArray(value, size > 0 ? size : 0).toHex() + '\n';
    }
    return all;
}

} // namespace testing
