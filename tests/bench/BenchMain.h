// The benchmarks run inside a QApplication (offscreen unless a platform is chosen). A benchmark that
// finds a wrong result sets g_benchFailed, which makes the run fail.
#pragma once

extern bool g_benchFailed;
