// The catalogues and count dialogs open at the centre of the main window.
#pragma once

#include <QWidget>

#include "mainwindow/TfrmMain.h"

inline void CentreOnMainWindow(QWidget* dialog) {
    if (frmMain && frmMain != dialog)
        dialog->move(frmMain->frameGeometry().center() - dialog->rect().center());
}
