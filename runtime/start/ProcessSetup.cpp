// SPDX-License-Identifier: MIT
#include "private/ProcessSetup.h"

#include <csignal>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace runtime::detail {

namespace {

// Only its owner may enter it, as the XDG base directories ask.
constexpr mode_t Private = 0700;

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
