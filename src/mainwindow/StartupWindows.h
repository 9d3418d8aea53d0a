// The windows the program makes at its start, in this order: the main window (its constructor binds the
// library, resets the document, reads the configuration and makes the eleven pages), then the catalogues
// and count dialogs and the About box, each into its global. Destroyed in the reverse order.
#pragma once

#include "devices/TfrmDioProdList.h"
#include "devices/TfrmMotProdList.h"
#include "devices/TfrmQx834Axes.h"
#include "devices/TfrmQx834Dios.h"
#include "mainwindow/TfrmAbout.h"
#include "mainwindow/TfrmMain.h"

struct TStartupWindows {
    TfrmMain window;
    TfrmDioProdList dioProdList{&window};
    TfrmQx834Axes qx834Axes{&window};
    TfrmMotProdList motProdList{&window};
    TfrmQx834Dios qx834Dios{&window};
    TfrmAbout about{&window};
};
