// SPDX-License-Identifier: MIT
#pragma once

// What the process needs of the system before Qt starts, set up as every start does.

namespace runtime::detail {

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
