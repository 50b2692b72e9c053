// The display scale: how many screen pixels make one pixel of the toolkit,
// each way. Asked in turn: YALO_SCALE, the desktop's GDK_SCALE, the scale of
// the Wayland output, the X resource Xft.dpi that desktops set for scaled
// sessions, the display's DPI.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "internal.h"

namespace {

// A whole number 1 to 8 and nothing else; 0 otherwise.
int whole_scale(const char* text) {
    if (!text || !*text) return 0;
    char* end = nullptr;
    long n = std::strtol(text, &end, 10);
    if (*end != '\0' || n < 1 || n > 8) return 0;
    return int(n);
}

// Screen DPI to scale: 96 is 1, rounded to the nearest, 1 to 8.
int dpi_scale(double dpi) {
    if (!(dpi > 0) || !std::isfinite(dpi)) return 0;
    return int(std::clamp(std::lround(dpi / 96.0), 1L, 8L));
}

}  // namespace

int scale_whole_output(double output_scale) {
    if (!(output_scale > 0) || !std::isfinite(output_scale)) return 0;
    // a fractional scale (1.5) is drawn at the next whole one, which the
    // compositor fits down: finer than the output, never coarser; a scale
    // measured as a ratio of sizes may miss a whole one by a hair
    return int(std::clamp(std::ceil(output_scale - 1e-6), 1.0, 8.0));
}

bool scale_given_by_user(const ScaleSources& src) {
    return (src.yalo_scale && *src.yalo_scale) || whole_scale(src.gdk_scale) != 0;
}

int scale_choose(const ScaleSources& src, std::string* warning) {
    if (warning) warning->clear();
    if (src.yalo_scale && *src.yalo_scale) {
        if (int k = whole_scale(src.yalo_scale)) return k;
        if (warning) {
            // the value as typed, cut where it stops being useful to see
            std::string shown(src.yalo_scale, strnlen(src.yalo_scale, 41));
            if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
            *warning = "yalo: YALO_SCALE=\"" + shown + "\" ignored (an integer 1 to 8 is expected)";
        }
        return 1;
    }
    // the desktop's settings are not ours to complain about: a value that
    // makes no sense is passed over
    if (int k = whole_scale(src.gdk_scale)) return k;
    if (int k = scale_whole_output(src.output_scale)) return k;
    if (src.xft_dpi && *src.xft_dpi) {
        char* end = nullptr;
        double dpi = std::strtod(src.xft_dpi, &end);
        if (end != src.xft_dpi && *end == '\0')
            if (int k = dpi_scale(dpi)) return k;
    }
    if (int k = dpi_scale(src.display_dpi)) return k;
    return 1;
}

std::string scale_x_resource(const char* resources, const char* name) {
    if (!resources || !name) return "";
    const std::size_t n = std::strlen(name);
    for (const char* line = resources; *line;) {
        const char* next = std::strchr(line, '\n');
        const char* end = next ? next : line + std::strlen(line);
        if (std::size_t(end - line) > n && std::strncmp(line, name, n) == 0) {
            const char* p = line + n;
            while (p < end && (*p == ' ' || *p == '\t')) ++p;
            if (p < end && *p == ':') {
                ++p;
                while (p < end && (*p == ' ' || *p == '\t')) ++p;
                const char* q = end;
                while (q > p && (q[-1] == ' ' || q[-1] == '\t' || q[-1] == '\r')) --q;
                return std::string(p, q);
            }
        }
        if (!next) break;
        line = next + 1;
    }
    return "";
}

int scale_from_environment() {
    ScaleSources src;
    src.yalo_scale = std::getenv("YALO_SCALE");
    std::string warning;
    int k = scale_choose(src, &warning);
    if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
    return k;
}
