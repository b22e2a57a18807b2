// SPDX-License-Identifier: MIT
#pragma once

// Writing a file whole, so that nothing is ever lost: the bytes go into a new file beside the
// one named, which is flushed to the disk and only then renamed over it. A failure at any step
// leaves a file of that name exactly as it was, and no new file behind.

#include <optional>
#include <string>
#include <string_view>

namespace runtime::detail {

// Writes `bytes` as the whole of the file `name`, a name of the system's own: bytes, used
// exactly as given, whatever their encoding. A file that exists is replaced only if it is a
// regular file or a symbolic link to one (which is written through: the file it leads to is
// replaced, in its own folder); the replacement keeps its mode, and its owner and group where
// the process may give them. Anything else that has the name (a folder, a named pipe, a device,
// a socket, a link that leads nowhere) is refused without being opened. Returns nothing once
// the file is in place; otherwise why not, in words for the user.
std::optional<std::string> writeWholeFile(const std::string& name, std::string_view bytes);

} // namespace runtime::detail
