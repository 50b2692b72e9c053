// Timeout records and the module state the timeouts keep.
#pragma once

#include "yalodefs.h"

struct TIMEOUT_REC {
    TIMEOUT_REC *next;     // next record, in order of expiry
    INT32 expire_sec;      // expiry time on the toolkit's clock
    INT32 expire_usec;     // 0 to 999999
    TIMEOUT_ID id;
    YTimeoutProc callback;  // may be null
    void *data;
};

// The last id handed out (0 before the first). Visible so that a test can
// bring the sequence to its wrap-around.
extern TIMEOUT_ID timeout_seq;
