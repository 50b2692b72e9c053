// The texts of a figure (title and axis labels) as the command line takes them.
#ifndef CURVIX_FIGURE_TEXT_H
#define CURVIX_FIGURE_TEXT_H

// The longest title or label, in bytes of UTF-8.
constexpr int FIGURE_TEXT_MAX = 200;

// 1 when text is a line a figure can show: at most FIGURE_TEXT_MAX bytes of
// well-formed UTF-8 (no sequence cut short or overlong, no surrogate, nothing
// beyond U+10FFFF) whose characters stand for text (no control character,
// no noncharacter such as U+FFFE); else 0. Reads nothing past the NUL.
int FigureTextOk(const char *text);

#endif
