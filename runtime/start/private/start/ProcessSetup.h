// SPDX-License-Identifier: MIT
#pragma once

// What the process needs of the system before Qt starts, set up as every start does.

#include <optional>
#include <string>

namespace runtime::detail {

// Memory that runs out ends in a message, never in an abort: the first allocation refused
// releases a reserve kept for it and fails as usual (std::bad_alloc), so that the error can be
// told with memory to spare; one refused after that, when even that memory is gone (while the
// error is told, or unwinding to where it is caught), writes `line` to stderr, unless an error
// has been told already, and ends the program at once with status 1. A std::bad_alloc that would
// pass through code that cannot let it (a destructor) would abort instead.
void endWhenMemoryIsGone(const std::string& line);

// Until the first window is shown, no refusal is unwound: Qt's set-up and the making of a
// window cannot be, and the program ends at once with `line`.
//
// The fonts' configuration is loaded before Qt starts, where a refusal can be told; see the
// function for why.
void loadFontConfiguration();

// Takes the reserve back once memory allows, after a refusal the program went on from (a picture
// too large, trapped): the next refusal is told as the first was.
void renewMemoryReserve();

// How many file descriptors are free, up to `wanted`, and why no more where fewer are
// (`refusal`).
int descriptorsFree(int wanted, std::string& refusal);

// How many threads of the system's own stack size could be started at once, up to `wanted`,
// and why no more where fewer could (`refusal`).
int threadsAvailable(int wanted, std::string& refusal);

// A file that would grow beyond what the process may write (`ulimit -f`) fails to be written,
// with a reason that is reported, instead of the signal for it ending the program.
void ignoreFileSizeSignal();

// Without XDG_RUNTIME_DIR, Qt makes a private folder of the user's itself, but warns on every
// start. The same folder, made and checked here as Qt would, is named to Qt instead: a session
// without one (a chroot, cron, su) starts as quietly as a desktop's. Nothing is named where
// that place is not a folder of the user's own that no one else may enter; Qt then warns, as
// it should.
void provideRuntimeFolder();

} // namespace runtime::detail
