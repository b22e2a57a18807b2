// SPDX-License-Identifier: MIT
#include "start/ProcessSetup.h"

#include "events/Dispatch.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <mutex>
#include <new>
#include <pthread.h>
#include <pwd.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace runtime::detail {

namespace {

// Only its owner may enter it, as the XDG base directories ask.
constexpr mode_t Private = 0700;

// Enough for a message box and what telling an error takes.
constexpr std::size_t ReserveBytes = std::size_t{1} << 20;
void* reserve = nullptr;
// Far beyond what the main thread takes to tell of a refusal and end.
constexpr std::chrono::seconds MainThreadsTurn{1};
// What the fonts' configuration must leave for the rest of the start.
constexpr std::size_t SpareAfterLoad = std::size_t{64} << 10;

// The thread whose refusals may be unwound: the others run Qt's drawing, which cannot be.
std::thread::id mainThread;

// Memory refused on another thread is most often refused on the main one too, which tells of
// it in its own words: the end is left to it for a moment, so that the user reads one line.
[[noreturn]] void endForLackOfMemoryHere()
{
    if (std::this_thread::get_id() != mainThread) {
        std::this_thread::sleep_for(MainThreadsTurn);
    }
    endForLackOfMemory();
}

void memoryRefused()
{
    if (reserve != nullptr && !startingUp() && std::this_thread::get_id() == mainThread) {
        std::free(reserve);
        reserve = nullptr;
        throw std::bad_alloc();
    }
    endForLackOfMemoryHere();
}

std::terminate_handler previousTerminate = nullptr;

// Qt's threads end the program through std::terminate when what they run throws: where that is
// a refusal of memory (Qt's own containers throw without the handler above), it is told as one.
[[noreturn]] void terminated()
{
    if (const std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::bad_alloc&) {
            endForLackOfMemoryHere();
        } catch (...) {
        }
    }
    if (previousTerminate != nullptr) {
        previousTerminate();
    }
    std::abort();
}

// The user's name as Qt names the folder after it, or the number where there is none.
std::string userName()
{
    const uid_t user = geteuid();
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr && *found->pw_name != '\0') {
        return found->pw_name;
    }
    return std::to_string(user);
}

} // namespace

void endWhenMemoryIsGone(const std::string& line)
{
    setMemoryGoneLine(line);
    mainThread = std::this_thread::get_id();
    renewMemoryReserve();
    std::set_new_handler(&memoryRefused);
    previousTerminate = std::set_terminate(&terminated);
}

void loadFontConfiguration()
{
    // Fontconfig 2.14 (Debian 12) makes its configuration when first asked for it, and where
    // memory is refused meanwhile it tries again, for good: FcConfigEnsure calls
    // FcInitLoadConfigAndFonts until that returns one. Qt asks for it at the first text it
    // measures. Made here, before Qt, it is made once, and a refusal is told; Qt then finds it.
    // Fontconfig's lock is allocated unchecked at the first configuration set: it is set first
    // with an empty one, the least a refusal can meet.
    FcConfig* empty = FcConfigCreate();
    if (empty == nullptr || FcConfigSetCurrent(empty) == FcFalse) {
        endForLackOfMemory();
    }
    FcConfigDestroy(empty);
    // Fontconfig says what it could not read as it reads: held back until it is known whether
    // memory ran out, which it cannot tell apart.
    const int held = memfd_create("fontconfig", MFD_CLOEXEC);
    const int saved = held >= 0 ? dup(STDERR_FILENO) : -1;
    if (saved >= 0) {
        std::fflush(stderr);
        dup2(held, STDERR_FILENO);
    }
    FcConfig* config = FcInitLoadConfigAndFonts();
    const bool loaded = config != nullptr && FcConfigSetCurrent(config) != FcFalse;
    if (config != nullptr) {
        // The current configuration holds its own reference.
        FcConfigDestroy(config);
    }
    // Memory left after the load, or its messages were of memory refused.
    void* spare = loaded ? std::malloc(SpareAfterLoad) : nullptr;
    std::free(spare);
    if (saved >= 0) {
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    if (spare == nullptr) {
        endForLackOfMemory();
    }
    if (held >= 0) {
        char block[4096];
        off_t at = 0;
        for (ssize_t got = 0; (got = pread(held, block, sizeof block, at)) > 0; at += got) {
            if (write(STDERR_FILENO, block, static_cast<std::size_t>(got)) != got) {
                break;
            }
        }
        close(held);
    }
}

int descriptorsFree(int wanted, std::string& refusal)
{
    std::vector<int> opened;
    opened.reserve(static_cast<std::size_t>(wanted));
    while (static_cast<int>(opened.size()) < wanted) {
        const int descriptor = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            refusal = std::strerror(errno);
            break;
        }
        opened.push_back(descriptor);
    }
    for (const int descriptor : opened) {
        close(descriptor);
    }
    return static_cast<int>(opened.size());
}

int threadsAvailable(int wanted, std::string& refusal)
{
    // Each waits until all are counted: those that end meanwhile would be counted again.
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
    } gate;
    const auto wait = [](void* argument) -> void* {
        auto* waiting = static_cast<Gate*>(argument);
        std::unique_lock lock(waiting->mutex);
        waiting->opened.wait(lock, [waiting] { return waiting->open; });
        return nullptr;
    };
    std::vector<pthread_t> started;
    started.reserve(static_cast<std::size_t>(wanted));
    while (static_cast<int>(started.size()) < wanted) {
        pthread_t thread{};
        // As Qt and the C++ library start theirs: the system's stack size.
        const int error = pthread_create(&thread, nullptr, wait, &gate);
        if (error != 0) {
            refusal = std::strerror(error);
            break;
        }
        started.push_back(thread);
    }
    {
        const std::lock_guard lock(gate.mutex);
        gate.open = true;
    }
    gate.opened.notify_all();
    for (const pthread_t thread : started) {
        pthread_join(thread, nullptr);
    }
    return static_cast<int>(started.size());
}

void renewMemoryReserve()
{
    if (reserve == nullptr) {
        // Refused as long as the memory is still short: asked again next time.
        reserve = std::malloc(ReserveBytes);
    }
}

void ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

void provideRuntimeFolder()
{
    const char* named = std::getenv("XDG_RUNTIME_DIR");
    if (named != nullptr && *named != '\0') {
        return;
    }
    const char* temporary = std::getenv("TMPDIR");
    std::string folder = temporary != nullptr && *temporary != '\0' ? temporary : "/tmp";
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    folder += "/runtime-" + userName();
    // Made if missing; then it must be the user's own folder, not a link, and private.
    (void)mkdir(folder.c_str(), Private);
    struct stat made = {};
    if (lstat(folder.c_str(), &made) != 0 || !S_ISDIR(made.st_mode) || made.st_uid != geteuid() ||
        (made.st_mode & 0777) != Private) {
        return;
    }
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

} // namespace runtime::detail
