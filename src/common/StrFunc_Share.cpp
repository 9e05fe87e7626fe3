// TStrFunc_Share: ASCII-folding search, the two splitters and the escapes.
#include "common/StrFunc_Share.h"

#include "common/IntegerList.h"

#include <limits>

// Paired by position with ZhuanYiFu_RChar. Index 0 is the pair that ConvertEscapes splits on.
const TZhuanYiFuArray ZhuanYiFu_Char = {QStringLiteral("\\\\"), QStringLiteral("\\n"), QStringLiteral("\\t")};
const TZhuanYiFuArray ZhuanYiFu_RChar = {QStringLiteral("\\"), QStringLiteral("\r\n"), QStringLiteral("\t")};

namespace {
// Held in an anonymous namespace; callers reach it only through the const pointer below.
TStrFunc_Share_TStrings strFuncShareInstance;
}
TStrFunc_Share_TStrings* const StrFunc_Share_Object = &strFuncShareInstance;

namespace {

// Only a-z are folded to upper case. Every other character, including non-ASCII letters, must
// match exactly.
char16_t foldAscii(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}

// 0-based index of needle in haystack from `from`, ASCII letters folded; -1 if none.
qsizetype indexOfAscii(QStringView haystack, QStringView needle, qsizetype from = 0)
{
    const qsizetype n = needle.size();
    // An empty needle is never found, so StrInStrL returns 0 for it.
    if (n == 0 || n > haystack.size())
        return -1;
    const char16_t first = foldAscii(needle[0].unicode());
    // A start beyond the end skips the loop and yields -1.
    for (qsizetype i = from; i + n <= haystack.size(); ++i) {
        if (foldAscii(haystack[i].unicode()) != first)
            continue;
        qsizetype k = 1;
        while (k < n && foldAscii(haystack[i + k].unicode()) == foldAscii(needle[k].unicode()))
            ++k;
        if (k == n)
            return i;
    }
    return -1;
}

// Whole-text integer conversion: optional leading blanks and sign, decimal or
// $/0x hexadecimal, within 32 bits. Anything else does not convert.
bool toInt32(QStringView text, std::int32_t& value)
{
    qsizetype i = 0;
    // Only spaces are skipped, and only leading ones; a trailing blank fails the conversion.
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Fails on empty text and on text holding only blanks, a sign or a prefix, such as "-" or
    // "0x".
    if (i >= text.size())
        return false;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return false;
        magnitude = magnitude * base + digit;
        // The bound allows 2^31 so that -2147483648 converts. Stopping early also keeps the int64
        // from overflowing on long digit runs.
        if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            return false;
    }
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    // Rejects +2147483648, which passed the magnitude check above.
    if (signedValue > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(signedValue);
    return true;
}

} // namespace

int TStrFunc_Share::StrInStrL(const QString& AStr1, const QString& AStr2) const
{
    // Example: "abcABC" and "Cab" match at index 2, so the result is 3.
    return static_cast<int>(indexOfAscii(AStr1, AStr2) + 1);
}

int TStrFunc_Share::SplitStrings(const QString& S, const QString& SplitText, QStringList* Strings) const
{
    // An empty separator or no list returns 0 and leaves the list untouched.
    if (SplitText.isEmpty() || Strings == nullptr)
        return 0;
    // n separators give n+1 items, empty ones included. Example: "a;;b" with ";" gives "a", "",
    // "b".
    Strings->clear();
    const QStringView text(S);
    qsizetype start = 0;
    for (;;) {
        // Reached when S is empty or ends with the separator, which adds a final empty item.
        if (start >= text.size()) {
            Strings->append(QString());
            break;
        }
        const qsizetype found = indexOfAscii(text, SplitText, start);
        if (found < 0) {
            Strings->append(text.mid(start).toString());
            break;
        }
        Strings->append(text.mid(start, found - start).toString());
        start = found + SplitText.size();
    }
    return static_cast<int>(Strings->size());
}

int TStrFunc_Share::SplitIntegers(const QString& S, const QString& SplitText, std::int32_t DefaultValue,
                                  TIntegerList* Integers) const
{
    // Unlike SplitStrings, an empty S yields no items and a trailing separator adds none. Example:
    // "1,,x,0x10" with ",", default -1, gives 1, -1, -1, 16.
    if (SplitText.isEmpty() || Integers == nullptr)
        return 0;
    try {
        Integers->Clear();
        const QStringView text(S);
        qsizetype start = 0;
        while (start < text.size()) {
            const qsizetype found = indexOfAscii(text, SplitText, start);
            const qsizetype end = found < 0 ? text.size() : found;
            std::int32_t value = DefaultValue;
            // toInt32 writes value only on success; the default is set again here in any case.
            if (!toInt32(text.mid(start, end - start), value))
                value = DefaultValue;
            Integers->Add(value);
            start = found < 0 ? text.size() : found + SplitText.size();
        }
        return Integers->Count();
    } catch (const EListError&) {
        // A list error from TIntegerList makes the count 0.
        return 0;
    }
}

QString TStrFunc_Share::StrReplace_FromTo(const QString& Str, const QString& StrFrom, const QString& StrTo) const
{
    QStringList pieces;
    // One piece or none means the separator is absent or empty, so Str is returned as it is.
    if (SplitStrings(Str, StrFrom, &pieces) <= 1)
        return Str;
    return pieces.join(StrTo);
}

QString TStrFunc_Share::ConvertEscapes(const QString& Str, const QString* from, const QString* to, size_t n) const
{
    QStringList pieces;
    // Splitting at from[0] first keeps its text out of the other replacements. Example (decoding):
    // "a\\n" splits at "\\" into "a" and "n", which join back as "a\n". Replacing "\n" first would
    // instead have turned that into "a\" followed by CR LF.
    if (n == 0 || SplitStrings(Str, from[0], &pieces) == 0)
        return Str;
    for (QString& piece : pieces)
        for (size_t k = 1; k < n; ++k)
            piece = StrReplace_FromTo(piece, from[k], to[k]);
    return pieces.join(to[0]);
}

QString TStrFunc_Share::Str_ZhuanYiFu(const QString& Str) const
{
    // Turns escaped forms into plain ones; Str_R_ZhuanYiFu does the reverse. Only CR LF becomes
    // "\n", so a lone line feed is left as it is.
    return Str_ZhuanYiFu_A(Str, ZhuanYiFu_Char, ZhuanYiFu_RChar);
}

QString TStrFunc_Share::Str_R_ZhuanYiFu(const QString& Str) const
{
    return Str_R_ZhuanYiFu_A(Str, ZhuanYiFu_Char, ZhuanYiFu_RChar);
}

QString TStrFunc_Share::Str_ZhuanYiFu_A(const QString& Str, const QStringList& ZhuanYiFuChar,
                                        const QStringList& ZhuanYiFuRChar) const
{
    if (ZhuanYiFuChar.size() != ZhuanYiFuRChar.size())
        return Str;
    return ConvertEscapes(Str, ZhuanYiFuChar.constData(), ZhuanYiFuRChar.constData(),
                          static_cast<size_t>(ZhuanYiFuChar.size()));
}

QString TStrFunc_Share::Str_R_ZhuanYiFu_A(const QString& Str, const QStringList& ZhuanYiFuChar,
                                          const QStringList& ZhuanYiFuRChar) const
{
    if (ZhuanYiFuChar.size() != ZhuanYiFuRChar.size())
        return Str;
    return ConvertEscapes(Str, ZhuanYiFuRChar.constData(), ZhuanYiFuChar.constData(),
                          static_cast<size_t>(ZhuanYiFuChar.size()));
}
