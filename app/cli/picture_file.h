// Writing a picture file so that a failure never costs the file that was
// there: the picture goes to a temporary file beside the target and takes
// its place only when complete.
#ifndef CURVIX_PICTURE_FILE_H
#define CURVIX_PICTURE_FILE_H

#include <sys/types.h>

// Writes a picture to `target` through write(path, ctx), which returns 1 when
// the whole picture reached `path` and 0 with errno saying why not. The
// picture is drawn into memory first (path names a file there); only when
// it is complete does anything outside change:
// - a regular file (or a new name), whatever its mode: written to a
//   temporary file in the same folder, with the old file's owner, group and
//   permissions, then renamed over the target; the temporary file is removed
//   when SIGINT, SIGTERM or SIGHUP ends the program meanwhile;
// - a symbolic link to a regular file: the link stays, its target is
//   replaced the same way; a link to nothing is refused;
// - anything else that is not a folder (a pipe, a character device): opened
//   without waiting, so a pipe nothing reads from is refused, then written;
// - "-": standard output as it is, at its position (an appending output
//   appends, nothing is cut); refused when it is closed or open for reading
//   only.
// Broken pipes and the file-size limit come back as write errors, not as
// signals. Returns 1 on success; 0 with message (size bytes) naming the file
// and the reason, the old file as it was and no temporary file left.
int WritePictureFile(const char *target, int (*write)(const char *path, void *ctx), void *ctx, char *message,
                     int size);

// Writes a picture through fd, a new empty file the caller made and holds
// open: drawn into memory first, then copied whole into fd, which then takes
// mode. Nothing is opened by name, so whatever happens to the file's name
// meanwhile, only the caller's file is written. 1 when the whole picture is
// in the file; 0 with errno when not (the file is then cut back to nothing).
int WritePictureThrough(int fd, int (*write)(const char *path, void *ctx), void *ctx, mode_t mode);

#endif
