// SPDX-License-Identifier: MIT
// A save stopped at its worst moment, for the program under test: loaded with LD_PRELOAD, this
// library says on stderr "stopped in CALL" when the program first enters the call that
// ZORVANTI_STOP_IN names (fsync, as the new file is flushed; renameat, as it takes the old
// one's name), and waits there for a signal, as long as any test needs to send one, before the
// call goes on.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>

namespace {

// Far beyond the time a test takes to send its signal, on a busy machine.
constexpr std::time_t LongestWait = 120;

void stopIn(const char* call)
{
    const char* named = std::getenv("ZORVANTI_STOP_IN");
    // Once: a folder is flushed too, after the file is in place.
    static bool stopped = false;
    if (stopped || named == nullptr || std::strcmp(named, call) != 0) {
        return;
    }
    stopped = true;
    char line[64];
    const int length = std::snprintf(line, sizeof line, "stopped in %s\n", call);
    if (write(STDERR_FILENO, line, static_cast<std::size_t>(length)) != length) {
        return;
    }
    // Ends early where a signal is handled; a signal that ends the program ends it here.
    timespec wait{LongestWait, 0};
    const int saved = errno;
    nanosleep(&wait, nullptr);
    errno = saved;
}

template <typename Call> Call next(const char* name)
{
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int fsync(int descriptor)
{
    stopIn("fsync");
    static const auto real = next<int (*)(int)>("fsync");
    return real(descriptor);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to)
{
    stopIn("renameat");
    static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    return real(fromFolder, from, toFolder, to);
}

} // extern "C"
