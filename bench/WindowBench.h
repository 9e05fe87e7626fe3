// The two halves of bench/window.sh's helper: filling an index with generated
// clips, and driving the main window over it.
#pragma once

#include <QString>

// Writes Rows clips into the index and library of the settings: each clip a
// hard link (or copy) of Package under a name of its own, with a distinct
// thumbnail of about 15 KB. BinFolder holds config/config.xml. 0 on success.
int FillWindowBenchIndex(int Rows, const QString& Package, const QString& BinFolder);

// Starts the main window as the program does and prints the figures as
// RESULT lines, each name ending in Suffix. 0 on success.
int DriveWindowBench(const QString& BinFolder, const QString& Suffix);
