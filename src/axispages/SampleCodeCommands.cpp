// Code and Code All: the main window's commands that write "SampleCode.cpp".
#include "mainwindow/TfrmMain.h"

void TfrmMain::btnCodeClick(QObject*) {}
void TfrmMain::btnCodeAllClick(QObject*) {}
