// What several benchmarks share: slide-like JPEG thumbnails of a chosen size,
// and the process's memory figures.
#pragma once

#include <QByteArray>

// A slide-like picture with enough detail that it compresses to about TargetBytes.
QByteArray SlideLikeJpeg(int Seed, int TargetBytes = 15 * 1024);
// A value in kB of /proc/self/status, such as "VmHWM" (peak) or "VmRSS"; 0 when unknown.
long ProcStatusKb(const char* Key);
