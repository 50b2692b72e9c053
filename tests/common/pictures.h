// Pictures for the tests that compare what a window shows with a reference
// PNG kept beside the suite.
//
// YALO_UPDATE_REFERENCE=1 in the environment makes an update run: each
// comparison writes its reference anew from this run's picture instead,
// names the file it wrote, and its test ends skipped, never passed (look at
// the pictures before committing them).
#pragma once

#include <string>
#include <vector>

#include "platform.h"

struct Picture {
    int width = 0, height = 0;
    std::vector<PlatColor> pixels;  // PLAT_RGB, row by row from the top
    bool empty() const { return pixels.empty(); }
    PlatColor at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// The picture in a PNG file; empty when the file cannot be read.
Picture ReadPicture(const std::string &path);

// Whether this is an update run (YALO_UPDATE_REFERENCE=1).
bool UpdatingReferences();

// What sets got apart from want: "" when they are the same size and equal
// pixel for pixel; otherwise the sizes, or how many pixels differ and where
// the first one lies.
std::string PictureDifference(const Picture &got, const Picture &want);

// Compares the picture in the PNG file `now` with the reference: "" when
// they are equal, otherwise what differs, with the path of this run's
// picture. In an update run the file replaces the reference, the running
// test is marked skipped with the reference's path, and "" comes back.
std::string ReferenceDifference(const std::string &now, const std::string &reference);

// Saves the headless window w (0: the whole screen) as `now` and compares it
// with the reference picture as ReferenceDifference does.
std::string ScreenshotDifference(PlatWindow w, const std::string &reference, const std::string &now);

// How a picture drawn at k times the scale stands to the scale-1 reference.
struct Enlargement {
    std::string size;       // "" when got is exactly k times as wide and high
    int plain = 0;          // inner reference pixels whose 3x3 neighbourhood is one colour
    int plain_wrong = 0;    // of those, the ones not found as a k x k block of their colour
    int finer = 0;          // inner reference pixels not found as such a block (text, lines)
    int ink = 0;            // pixels of got in one of the inks asked about
    int ink_far = 0;        // of those, the ones with no pixel of the reference near that ink
                            // (each channel on the ink's side of the middle) within one client pixel
    std::vector<std::string> examples;  // the first few plain_wrong and ink_far pixels
};
Enlargement CompareEnlarged(const Picture &got, const Picture &ref, int k, const std::vector<PlatColor> &inks);
