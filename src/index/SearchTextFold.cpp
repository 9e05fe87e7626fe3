// Folding by QChar's own Unicode tables: no locale, the same on every machine.
#include "index/SearchTextFold.h"

#include <algorithm>

namespace SearchTextFold {

namespace {

QChar FoldChar(QChar c)
{
    // ASCII and surrogate halves are only case-folded; a lone half has no decomposition to take
    // apart.
    if (c.isSurrogate() || c.unicode() < 0x80)
        return c.toCaseFolded();
    const QChar::Decomposition tag = c.decompositionTag();
    // Only these tags are reduced to their first character, so é becomes e and fullwidth Ａ becomes
    // A, then a; other decompositions keep the character as it is.
    if (tag == QChar::Canonical || tag == QChar::Wide || tag == QChar::Narrow || tag == QChar::Compat) {
        const QString parts = c.decomposition();
        // A first part that is a surrogate would leave half a pair, so the character is kept.
        if (!parts.isEmpty() && !parts.at(0).isSurrogate())
            c = parts.at(0);
    }
    return c.toCaseFolded();
}

bool IsCjkChar(QChar c)
{
    const char16_t u = c.unicode();
    // Any surrogate counts as CJK, so every character beyond the BMP lands on the CJK side of
    // Parts.
    return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7AF) || (u >= 0xF900 && u <= 0xFAFF) ||
           (u >= 0xFF66 && u <= 0xFF9F) || c.isSurrogate();
}

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

// Returns the earliest match of any part and sets length to that part's size; on a tie the part
// listed first wins, and with no match length is left untouched.
qsizetype FirstPart(const QString& folded, const QStringList& parts, qsizetype& length)
{
    qsizetype best = -1;
    for (const QString& part : parts) {
        const qsizetype at = folded.indexOf(part);
        if (at >= 0 && (best < 0 || at < best)) {
            best = at;
            length = part.size();
        }
    }
    return best;
}

} // namespace

bool IsCjk(QChar c)
{
    return IsCjkChar(c);
}

QString Fold(const QString& Text)
{
    // One QChar in, one out: folded positions equal positions in Text, which Snippet relies on.
    QString folded(Text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < Text.size(); ++i)
        folded[i] = FoldChar(Text.at(i));
    return folded;
}

QStringList Parts(const QString& FoldedQuery)
{
    QStringList parts;
    QString current;
    bool currentCjk = false;
    const auto flush = [&] {
        if (!current.isEmpty() && !parts.contains(current))
            parts << current;
        current.clear();
    };
    for (const QChar c : FoldedQuery) {
        // Surrogates count as word characters so that a pair is never split; anything else that is
        // not a letter, number or mark ends the current part.
        if (!IsWordChar(c) && !c.isSurrogate()) {
            flush();
            continue;
        }
        const bool cjk = IsCjkChar(c);
        // A change between CJK and other characters starts a new part, so "abc漢字" gives "abc" and
        // "漢字"; flush drops duplicates.
        if (cjk != currentCjk)
            flush();
        currentCjk = cjk;
        current += c;
    }
    flush();
    return parts;
}

int CountParts(const QString& Text, const QStringList& Parts)
{
    const QString folded = Fold(Text);
    // Counts how many distinct parts occur, not how often each occurs.
    return static_cast<int>(
        std::count_if(Parts.begin(), Parts.end(), [&](const QString& part) { return folded.contains(part); }));
}

QString Snippet(const QString& Text, const QStringList& Parts, int Width)
{
    qsizetype length = 0;
    qsizetype at = FirstPart(Fold(Text), Parts, length);
    // With no match the snippet starts at the text's head.
    if (at < 0) {
        at = 0;
        length = 0;
    }
    // A third of the room left beside the match goes before it: Width 60 and a match of 6 at
    // position 100 give before 18 and from 82.
    const qsizetype before = std::max<qsizetype>(0, (Width - length) / 3);
    qsizetype from = std::max<qsizetype>(0, at - before);
    // Start at a word's beginning where one is near.
    for (qsizetype back = from; back > 0 && from - back < 8; --back) {
        // Only the 8 positions before from are tried; without a word boundary there, the snippet
        // starts mid-word.
        if (!IsWordChar(Text.at(back - 1))) {
            from = back;
            break;
        }
    }
    // At least Width characters and always the whole match, cut at the text's end.
    const qsizetype to = std::min<qsizetype>(Text.size(), std::max(from + Width, at + length));
    // simplified turns line breaks and runs of spaces into single spaces and trims both ends.
    QString snippet = Text.mid(from, to - from).simplified();
    // Ellipses mark the text cut off at either side.
    if (from > 0)
        snippet.prepend(u'…');
    if (to < Text.size())
        snippet.append(u'…');
    return snippet;
}

} // namespace SearchTextFold
