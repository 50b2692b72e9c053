// Writing a picture file safely: into a new file beside the target, which
// takes the target's name only once it is complete, so that a failure never
// leaves a partial file (or destroys an older one) under that name.
#ifndef CURVIX_PICTURE_FILE_H
#define CURVIX_PICTURE_FILE_H

// Calls write(temporary path, ctx), which returns 1 when it wrote the whole
// picture there and 0 otherwise, then renames the file to target. Returns 1
// on success; 0 with a line naming the target and the reason in message
// (size bytes), and no file left behind.
int WritePictureFile(const char *target, int (*write)(const char *path, void *ctx), void *ctx, char *message,
                     int size);

#endif
