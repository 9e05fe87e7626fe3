// The one folding that the text index and its queries share, so that a word
// is found whatever its letter case or accents: each character becomes one
// character (lower case, accent dropped, full-width Latin made plain), so a
// position in the folded text is the same position in the original.
#pragma once

#include <QString>
#include <QStringList>

namespace SearchTextFold {

QString Fold(const QString& Text);

// The parts of a folded query a hit must contain: runs of letters and digits,
// with a run of Chinese, Japanese or Korean characters a part of its own.
QStringList Parts(const QString& FoldedQuery);

// Whether the character belongs to a Chinese, Japanese or Korean run, which
// the index keeps as n-grams (either half of a surrogate pair counts).
bool IsCjk(QChar c);

// Around the first place in Text (original, unfolded) where one of the parts
// occurs: about `Width` characters on one line, "…" where it was cut.
QString Snippet(const QString& Text, const QStringList& Parts, int Width);

// How many of the parts occur in Text.
int CountParts(const QString& Text, const QStringList& Parts);

} // namespace SearchTextFold
