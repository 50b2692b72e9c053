// The toolkit's system directory, where its standard bitmaps live.
// YGetSysDir itself is declared in yalo.h.
#pragma once

// Separator between the system directory and a file name.
constexpr char SYSDIR_SEPARATOR = '/';
