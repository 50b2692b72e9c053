// Allocation wrappers that never return null.
#include "core/memory.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "yalo.h"

// shutdown run before the program ends for lack of memory
static void (*fatal_shutdown)() = nullptr;

void SetFatalShutdownHook(void (*shutdown)()) { fatal_shutdown = shutdown; }

void FatalMemoryError(long size) {
    // The shutdown itself may run out of memory: it is tried only once.
    static bool closing = false;
    if (!closing) {
        closing = true;
        if (fatal_shutdown) fatal_shutdown();
    }
    std::fprintf(stderr, "Memoria insufficiente per %ld byte!!!\n", size);
    std::exit(-1);
}

static long SizeForMessage(std::size_t size) {
    return size > std::size_t(LONG_MAX) ? LONG_MAX : long(size);
}

// A request of 0 bytes asks for 1: malloc and realloc may answer 0 with
// null, which must not pass for exhaustion (realloc would also free the block).
static std::size_t AtLeastOne(std::size_t size) { return size ? size : 1; }

void *Ymalloc(std::size_t size) {
    void *p = std::malloc(AtLeastOne(size));
    if (!p) FatalMemoryError(SizeForMessage(size));
    return p;
}

void *Yrealloc(void *ptr, std::size_t size) {
    if (!ptr) return Ymalloc(size);
    void *p = std::realloc(ptr, AtLeastOne(size));
    if (!p) FatalMemoryError(SizeForMessage(size));
    return p;
}

void *Ycalloc(std::size_t count, std::size_t size) {
    std::size_t total;
    if (__builtin_mul_overflow(count, size, &total)) FatalMemoryError(LONG_MAX);
    void *p = total ? std::calloc(count, size) : std::calloc(1, 1);
    if (!p) FatalMemoryError(SizeForMessage(total));
    return p;
}

void *YLongMalloc(std::size_t size) { return Ymalloc(size); }

void *YLongRealloc(void *ptr, std::size_t size) { return Yrealloc(ptr, size); }

void YLongFree(void *ptr) { std::free(ptr); }
