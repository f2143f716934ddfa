#pragma once

// A debug log in one fixed file, for a developer's own builds: nothing in the
// plug-ins calls it. When the file cannot be opened both functions do nothing.

#include <cstdarg>

namespace Zelk {

inline constexpr const char* kDebugLogPath = "/Users/telvo/documents/debug.txt";

// The same steps on any file; the tests point them at a file of their own.
void debugLogInit(const char* path);
void debugLogOut(const char* path, const char* format, std::va_list args);

} // namespace Zelk

// Creates or empties the log and writes "DEBUG:\n".
void MessageInit();
// Appends one printf-style text, cut to 255 characters.
void MessageOut(const char* format, ...) __attribute__((format(printf, 1, 2)));
