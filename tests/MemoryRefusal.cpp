// SPDX-License-Identifier: MIT
// Memory that runs out, for the program under test: loaded with LD_PRELOAD, this allocator
// hands out memory as the C library does, but refuses every allocation once
// ZORVANTI_MEMORY_LIMIT bytes have been asked for in all, as a machine whose memory is gone
// would, and any one allocation larger than ZORVANTI_MEMORY_LARGEST bytes, as a machine that
// has little left would; with ZORVANTI_MEMORY_GONE_AFTER_LARGEST set, such a refusal is the
// first of all, as when the last of the memory has gone to something else. Every allocation of
// exactly ZORVANTI_MEMORY_REFUSED_SIZE bytes is refused and all others granted, as when one block
// asked for cannot be had while there is memory left for the rest: what a program goes on from.
// Not for the sanitizers' builds, whose allocator comes first.

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

std::atomic<std::size_t> asked{0};
// Once set, whatever is asked for is refused.
std::atomic<bool> gone{false};

std::size_t fromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::strtoull(value, nullptr, 10) : ~std::size_t{0};
}

bool granted(std::size_t size)
{
    static const std::size_t limit = fromEnvironment("ZORVANTI_MEMORY_LIMIT");
    static const std::size_t largest = fromEnvironment("ZORVANTI_MEMORY_LARGEST");
    static const bool goneAfterLargest =
        std::getenv("ZORVANTI_MEMORY_GONE_AFTER_LARGEST") != nullptr;
    static const std::size_t refusedSize = fromEnvironment("ZORVANTI_MEMORY_REFUSED_SIZE");
    if (size == refusedSize) {
        errno = ENOMEM;
        return false;
    }
    if (gone) {
        errno = ENOMEM;
        return false;
    }
    if (size > largest) {
        gone = goneAfterLargest;
        errno = ENOMEM;
        return false;
    }
    if (asked.fetch_add(size) + size > limit) {
        gone = true;
        errno = ENOMEM;
        return false;
    }
    return true;
}

} // namespace

extern "C" {

void* malloc(std::size_t size)
{
    return granted(size) ? __libc_malloc(size) : nullptr;
}

void* calloc(std::size_t count, std::size_t size)
{
    return granted(count * size) ? __libc_calloc(count, size) : nullptr;
}

void* realloc(void* pointer, std::size_t size)
{
    return granted(size) ? __libc_realloc(pointer, size) : nullptr;
}

void* memalign(std::size_t alignment, std::size_t size)
{
    return granted(size) ? __libc_memalign(alignment, size) : nullptr;
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    return memalign(alignment, size);
}

int posix_memalign(void** pointer, std::size_t alignment, std::size_t size)
{
    void* memory = memalign(alignment, size);
    if (memory == nullptr) {
        return ENOMEM;
    }
    *pointer = memory;
    return 0;
}

void* valloc(std::size_t size)
{
    return memalign(4096, size);
}

} // extern "C"
