// Fonts: fontconfig finds the face, FreeType measures and renders it.
// Advances and glyph bitmaps are cached per font, since the widgets measure
// text one character at a time. The Liberation faces the toolkit uses are
// taken straight from their usual folder when they are there: reading
// fontconfig's configuration costs more than the rest of start-up.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "internal.h"

struct PlatFont {
    FT_Face face = nullptr;
    std::string file;
    int index = 0;  // face index in the file
    int cell = 0, ascent = 0;
    std::int16_t advance[256];  // -1 until measured
    std::unique_ptr<Glyph> grey[256];
    std::unique_ptr<Glyph> mono[256];
    // The same face at k times the size, for a finer display; made on first use.
    FT_Face fine = nullptr;
    int fine_k = 0;
    std::unique_ptr<Glyph> fine_grey[256];
    std::unique_ptr<Glyph> fine_mono[256];
};

namespace {

FT_Library library = nullptr;
bool fc_ready = false;
long glyph_loads = 0;  // FreeType loads, to show that the caches work
int live_fonts = 0;    // FreeType must outlive every face made from it
bool shutdown_asked = false;
long config_matches = 0;  // faces fontconfig was asked for
// The folder of the Liberation faces; empty: always ask fontconfig.
std::string direct_dir = "/usr/share/fonts/truetype/liberation2";

// Faces already found: the toolkit asks for the same family, weight and
// slant in several heights, and each fontconfig match costs a good part of
// a millisecond. Emptied with fontconfig itself.
struct FoundFace {
    std::string family;
    bool bold, italic;
    std::string file;
    int index;
};
std::vector<FoundFace> found_faces;

void release_libraries() {
    if (library) FT_Done_FreeType(library);
    library = nullptr;
    if (fc_ready) FcFini();
    fc_ready = false;
    shutdown_asked = false;
    found_faces.clear();
}

// Families the toolkit names, and the metric-compatible faces that stand in.
const char* substitute(const char* family) {
    static const struct { const char* name; const char* face; } table[] = {
        {"Courier new", "Liberation Mono"}, {"Courier", "Liberation Mono"},
        {"Times", "Liberation Serif"},      {"Times New Roman", "Liberation Serif"},
        {"Arial", "Liberation Sans"},       {"Helvetica", "Liberation Sans"},
    };
    for (const auto& t : table)
        if (strcasecmp(family, t.name) == 0) return t.face;
    return family;
}

bool match_face(const char* family, int weight, bool italic, std::string* file, int* index);

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// A configuration of the user's own may choose other faces than the system's.
bool own_font_config() {
    if (std::getenv("FONTCONFIG_FILE") || std::getenv("FONTCONFIG_PATH") || std::getenv("FONTCONFIG_SYSROOT"))
        return true;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg && exists(std::string(xdg) + "/fontconfig")) return true;
    if (home && *home && (exists(std::string(home) + "/.config/fontconfig") || exists(std::string(home) + "/.fonts.conf")))
        return true;
    return false;
}

// The file of a Liberation family, straight from direct_dir, without fontconfig.
bool direct_face(const char* family, bool bold, bool italic, std::string* file) {
    if (direct_dir.empty()) return false;
    static const struct { const char* family; const char* stem; } faces[] = {
        {"Liberation Mono", "LiberationMono"},
        {"Liberation Serif", "LiberationSerif"},
        {"Liberation Sans", "LiberationSans"},
    };
    const char* name = substitute(family);
    const char* stem = nullptr;
    for (const auto& f : faces)
        if (strcasecmp(name, f.family) == 0) stem = f.stem;
    if (!stem) return false;
    static const bool own_config = own_font_config();
    if (own_config) return false;
    const char* style = bold ? (italic ? "BoldItalic" : "Bold") : (italic ? "Italic" : "Regular");
    std::string path = direct_dir + "/" + stem + "-" + style + ".ttf";
    if (access(path.c_str(), R_OK) != 0) return false;
    *file = std::move(path);
    return true;
}

bool find_face(const char* family, int weight, bool italic, std::string* file, int* index) {
    const std::string name = family ? family : "";
    const bool bold = weight >= 600;
    for (const FoundFace& f : found_faces)
        if (f.bold == bold && f.italic == italic && f.family == name) {
            *file = f.file;
            *index = f.index;
            return true;
        }
    if (direct_face(name.c_str(), bold, italic, file)) *index = 0;
    else if (!match_face(family, weight, italic, file, index)) return false;
    found_faces.push_back({name, bold, italic, *file, *index});
    return true;
}

bool match_face(const char* family, int weight, bool italic, std::string* file, int* index) {
    if (!fc_ready) {
        if (!FcInit()) return false;
        fc_ready = true;
        // fontconfig keeps its configuration where leak checkers cannot see
        // it: give it back at exit if nobody closed the platform
        static bool registered = false;
        if (!registered) {
            registered = true;
            std::atexit([] {
                if (fc_ready) FcFini();
                fc_ready = false;
            });
        }
    }
    ++config_matches;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(substitute(family ? family : "")));
    FcPatternAddInteger(pat, FC_WEIGHT, weight >= 600 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    FcPatternDestroy(pat);
    if (!match) return false;
    FcChar8* path = nullptr;
    bool ok = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
    if (ok) {
        *file = reinterpret_cast<const char*>(path);
        if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
    }
    FcPatternDestroy(match);
    return ok;
}

// Sizes a face so that ascent + descent is exactly `height` pixels.
void size_face(FT_Face face, int height) {
    int units = face->ascender - face->descender;  // descender is negative
    if (units <= 0) units = face->units_per_EM;
    double em = double(height) * face->units_per_EM / units;
    FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(em * 64)), 72, 72);
}

void set_cell_height(PlatFont* f, int height) {
    FT_Face face = f->face;
    int units = face->ascender - face->descender;
    if (units <= 0) units = face->units_per_EM;
    size_face(face, height);
    f->cell = height;
    f->ascent = int(std::lround(double(face->ascender) * height / units));
}

}  // namespace

PlatFont* plat_font_create(const char* family, int height, int weight, bool italic) {
    if (height <= 0) return nullptr;
    if (!library && FT_Init_FreeType(&library) != 0) return nullptr;
    std::string file;
    int index = 0;
    if (!find_face(family, weight, italic, &file, &index)) return nullptr;
    auto* f = new PlatFont;
    if (FT_New_Face(library, file.c_str(), index, &f->face) != 0) {
        delete f;
        return nullptr;
    }
    FT_Select_Charmap(f->face, FT_ENCODING_UNICODE);
    f->file = file;
    f->index = index;
    ++live_fonts;
    shutdown_asked = false;
    std::memset(f->advance, 0xFF, sizeof f->advance);
    set_cell_height(f, height);
    return f;
}

void plat_font_destroy(PlatFont* f) {
    if (!f) return;
    FT_Done_Face(f->face);
    if (f->fine) FT_Done_Face(f->fine);
    delete f;
    if (--live_fonts == 0 && shutdown_asked) release_libraries();
}

FT_Library font_freetype() {
    if (!library && FT_Init_FreeType(&library) != 0) library = nullptr;
    return library;
}

long font_glyph_loads() { return glyph_loads; }
long font_config_matches() { return config_matches; }
const char* font_direct_dir() { return direct_dir.c_str(); }
void font_set_direct_dir(const char* dir) {
    direct_dir = dir ? dir : "";
    found_faces.clear();
}

void font_shutdown() {
    if (live_fonts == 0) release_libraries();
    else shutdown_asked = true;  // the last plat_font_destroy finishes it
}

namespace {

int advance_of(PlatFont* f, unsigned char ch) {
    if (f->advance[ch] >= 0) return f->advance[ch];
    int adv = 0;
    ++glyph_loads;
    if (FT_Load_Char(f->face, ch, FT_LOAD_DEFAULT) == 0) adv = int((f->face->glyph->advance.x + 32) >> 6);
    f->advance[ch] = std::int16_t(adv);
    return adv;
}

}  // namespace

namespace {

// The face at k times the size: a second face of the same file, since a
// face holds one size at a time and the widgets measure at scale 1 meanwhile.
FT_Face fine_face(PlatFont* f, int k) {
    if (f->fine && f->fine_k == k) return f->fine;
    if (f->fine) {
        FT_Done_Face(f->fine);
        f->fine = nullptr;
        for (auto& g : f->fine_grey) g.reset();
        for (auto& g : f->fine_mono) g.reset();
    }
    if (FT_New_Face(library, f->file.c_str(), f->index, &f->fine) != 0) {
        f->fine = nullptr;
        return nullptr;
    }
    FT_Select_Charmap(f->fine, FT_ENCODING_UNICODE);
    size_face(f->fine, f->cell * k);
    f->fine_k = k;
    return f->fine;
}

}  // namespace

const Glyph& font_glyph(PlatFont* f, unsigned char ch, bool mono, int k) {
    FT_Face face = k > 1 ? fine_face(f, k) : f->face;
    std::unique_ptr<Glyph>& slot = k > 1 ? (mono ? f->fine_mono[ch] : f->fine_grey[ch])
                                         : (mono ? f->mono[ch] : f->grey[ch]);
    if (slot) return *slot;
    slot = std::make_unique<Glyph>();
    Glyph& g = *slot;
    g.advance = advance_of(f, ch);
    if (!face) return g;
    ++glyph_loads;
    FT_Int32 flags = FT_LOAD_RENDER | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
    if (FT_Load_Char(face, ch, flags) != 0) return g;
    FT_GlyphSlot gs = face->glyph;
    const FT_Bitmap& bm = gs->bitmap;
    g.left = gs->bitmap_left;
    g.top = gs->bitmap_top;
    g.width = int(bm.width);
    g.height = int(bm.rows);
    g.cover.assign(std::size_t(g.width) * g.height, 0);
    for (int y = 0; y < g.height; ++y) {
        const unsigned char* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
        for (int x = 0; x < g.width; ++x) {
            std::uint8_t v;
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                v = (row[x >> 3] >> (7 - (x & 7)) & 1) ? 255 : 0;
            else
                v = row[x];
            g.cover[std::size_t(y) * g.width + x] = v;
        }
    }
    return g;
}

void plat_font_text_extent(PlatFont* f, const char* text, int n, int* width, int* height) {
    int w = 0;
    if (f && text)
        for (int i = 0; i < n && text[i]; ++i) w += advance_of(f, static_cast<unsigned char>(text[i]));
    if (width) *width = w;
    if (height) *height = f ? f->cell : 0;
}

int plat_font_cell_height(PlatFont* f) { return f ? f->cell : 0; }
int plat_font_ascent(PlatFont* f) { return f ? f->ascent : 0; }
const char* plat_font_file(PlatFont* f) { return f ? f->file.c_str() : ""; }
