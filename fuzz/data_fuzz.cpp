// The data file reader on any bytes: the file's kind, its cells, the
// header and the columns asked for by number and by name; whatever it
// reads must be finite points, one line of message otherwise.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static const DATA_SOURCE sources[] = {{"f.csv", "", ""}, {"f.csv", "2", "1"}, {"f.csv", "x", "y"}};
    for (const DATA_SOURCE &src : sources) {
        DATA_SET set;
        char message[256];
        if (!DataSetParse(src, reinterpret_cast<const char *>(data), size, &set, message, sizeof message)) {
            if (!std::strchr(message, ':') || std::strchr(message, '\n')) std::abort();
            continue;
        }
        if (set.x.empty() || set.x.size() != set.y.size()) std::abort();
        for (std::size_t i = 0; i < set.x.size(); i++)
            if (!std::isfinite(set.x[i]) || !std::isfinite(set.y[i])) std::abort();
    }
    return 0;
}
