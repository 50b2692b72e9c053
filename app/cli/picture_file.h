// Writing a picture file so that a failure never costs the file that was
// there: the picture goes to a temporary file beside the target and takes
// its place only when complete.
#ifndef CURVIX_PICTURE_FILE_H
#define CURVIX_PICTURE_FILE_H

// Writes a picture to `target` through write(path, ctx), which returns 1 when
// the whole picture reached `path` and 0 with errno saying why not:
// - a regular file (or a new name): written to a temporary file in the same
//   folder, with the old file's permissions, then renamed over the target;
// - a symbolic link to a regular file: the link stays, its target is
//   replaced the same way; a link to nothing is refused;
// - anything else that is not a folder (a pipe, /dev/stdout, a character
//   device), and "-" (standard output, given to write as "/dev/stdout"):
//   written directly.
// Broken pipes and the file-size limit come back as write errors, not as
// signals. Returns 1 on success; 0 with message (size bytes) naming the file
// and the reason, the old file as it was and no temporary file left.
int WritePictureFile(const char *target, int (*write)(const char *path, void *ctx), void *ctx, char *message,
                     int size);

#endif
