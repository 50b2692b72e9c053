// Pictures for the tests that compare what a window shows with a reference
// PNG kept beside the suite. YALO_UPDATE_REFERENCE=1 in the environment makes
// those tests write their references anew instead (look at them before
// committing them).
#pragma once

#include <string>
#include <vector>

#include "platform.h"

struct Picture {
    int width = 0, height = 0;
    std::vector<PlatColor> pixels;  // PLAT_RGB, row by row from the top
    bool empty() const { return pixels.empty(); }
};

// The picture in a PNG file; empty when the file cannot be read.
Picture ReadPicture(const std::string &path);

// Whether the references are to be written anew (YALO_UPDATE_REFERENCE set).
bool UpdatingReferences();

// What sets got apart from want: "" when they are the same size and equal
// pixel for pixel; otherwise the sizes, or how many pixels differ and where
// the first one lies.
std::string PictureDifference(const Picture &got, const Picture &want);

// Saves the headless window w (0: the whole screen) as `now` and compares it
// with the reference picture: "" when they are equal, otherwise what
// differs, with the path of this run's picture.
std::string ScreenshotDifference(PlatWindow w, const std::string &reference, const std::string &now);
