// Trace lines to "trace.log".
#include "backend/trace.h"

#include <cstdarg>
#include <cstdio>

#include "yalodefs.h"

// trace state: set until the first line of the run has been written
static INT16 trace_first = 1;

void Trace(const char *format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);

    std::FILE *file = std::fopen("trace.log", trace_first ? "w" : "a");
    if (!file) return;
    std::fprintf(file, "%s\n", line);
    std::fclose(file);
    trace_first = 0;
}
