// The trace file: debugging lines appended to "trace.log" in the current
// directory; the first line of a run starts the file afresh.
#pragma once

// Formats one line as printf does (at most 255 characters; longer lines are
// cut) and appends it with a line feed; silently dropped when the file
// cannot be opened.
void Trace(const char *format, ...) __attribute__((format(printf, 1, 2)));
