// SPDX-License-Identifier: MIT
#include "start/ProcessSetup.h"

#include "events/Dispatch.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace runtime::detail {

namespace {

// Only its owner may enter it, as the XDG base directories ask.
constexpr mode_t Private = 0700;

// Enough for a message box and what telling an error takes.
constexpr std::size_t ReserveBytes = std::size_t{1} << 20;
void* reserve = nullptr;
// Written when memory is gone, so made beforehand: no allocation is left to make it with.
char goneLine[256] = {};

void memoryRefused()
{
    if (reserve != nullptr) {
        std::free(reserve);
        reserve = nullptr;
        throw std::bad_alloc();
    }
    if (!errorTold()) {
        std::fputs(goneLine, stderr);
    }
    std::_Exit(EXIT_FAILURE);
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
    std::snprintf(goneLine, sizeof goneLine, "%s", line.c_str());
    renewMemoryReserve();
    std::set_new_handler(&memoryRefused);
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
