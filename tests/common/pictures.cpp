// Reading and comparing pictures (see pictures.h).
#include "pictures.h"

#include <png.h>

#include <cstdlib>

#include "headless/headless.h"

Picture ReadPicture(const std::string &path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
    Picture p;
    p.width = int(image.width);
    p.height = int(image.height);
    p.pixels.resize(std::size_t(p.width) * std::size_t(p.height));
    for (std::size_t i = 0; i < p.pixels.size(); ++i)
        p.pixels[i] = PLAT_RGB(bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]);
    return p;
}

bool UpdatingReferences() { return std::getenv("YALO_UPDATE_REFERENCE") != nullptr; }

std::string PictureDifference(const Picture &got, const Picture &want) {
    if (got.width != want.width || got.height != want.height)
        return "picture is " + std::to_string(got.width) + "x" + std::to_string(got.height) + ", reference " +
               std::to_string(want.width) + "x" + std::to_string(want.height);
    int wrong = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < got.pixels.size(); ++i)
        if (got.pixels[i] != want.pixels[i] && wrong++ == 0) first = i;
    if (wrong == 0) return "";
    const std::size_t w = std::size_t(want.width);
    return std::to_string(wrong) + " pixels differ, the first at " + std::to_string(first % w) + ", " +
           std::to_string(first / w);
}

std::string ScreenshotDifference(PlatWindow w, const std::string &reference, const std::string &now) {
    if (!headless_screenshot(w, now.c_str())) return "cannot write " + now;
    const Picture want = ReadPicture(reference);
    if (want.empty()) return "no reference picture " + reference;
    const Picture got = ReadPicture(now);
    if (got.empty()) return "cannot read back " + now;
    const std::string difference = PictureDifference(got, want);
    return difference.empty() ? "" : difference + "; this run's picture: " + now;
}
