// Joining a folder and a relative or absolute name, with "\" and "/" both
// accepted as separators on input; the result uses "/".
#pragma once

#include <QString>

QString JoinPath(const QString& folder, const QString& name);
