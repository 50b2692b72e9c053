// Data sets that come to the window: a file dropped on it from the desktop.
#include <cstdio>

#include "curvix.h"
#include "curvixcb.h"
#include "data_file.h"
#include "param_rows.h"

void DataDropCB(YOBJECT, void *call_data, void *) {
    const char *path = static_cast<const char *>(call_data);
    // the whole path is the file: a dropped name is never cut at its colons
    DATA_SOURCE src;
    src.file = path;
    DATA_SET set;
    char message[600];
    if (!DataSetLoad(src, &set, message, sizeof message)) {
        YMessageDialog("Error", message, " Ok ", nullptr);
        return;
    }
    AddDataSet(shown_plot, std::move(set));
    ParamRowsDataChanged();
    CurvesChanged();
}
