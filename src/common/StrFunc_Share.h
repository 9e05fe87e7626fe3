// Text splitting and the backslash escapes used across the program, plus the
// process-wide instance every caller goes through.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class TIntegerList;

using TZhuanYiFuArray = std::array<QString, 3>;

// Escaped forms: two backslashes, backslash-n, backslash-t.
extern const TZhuanYiFuArray ZhuanYiFu_Char;
// Plain forms, position for position: one backslash, CR LF, tab.
extern const TZhuanYiFuArray ZhuanYiFu_RChar;

class TStrFunc_Share
{
public:
    virtual ~TStrFunc_Share() = default;

    // 1-based position of AStr2 in AStr1 (0 when absent), ASCII letters folded.
    int StrInStrL(const QString& AStr1, const QString& AStr2) const;
    int SplitStrings(const QString& S, const QString& SplitText, QStringList* Strings) const;
    int SplitIntegers(const QString& S, const QString& SplitText, std::int32_t DefaultValue,
                      TIntegerList* Integers) const;
    // S without the blanks and control characters (code 32 and below) at either end.
    QString TrimBlanksAndControls(const QString& S) const;
    // SplitStrings, then every item trimmed as above, the empty ones dropped.
    QStringList SplitTrimmedItems(const QString& S, const QString& SplitText) const;
    QString StrReplace_FromTo(const QString& Str, const QString& StrFrom, const QString& StrTo) const;
    QString Str_ZhuanYiFu(const QString& Str) const;
    QString Str_R_ZhuanYiFu(const QString& Str) const;
    template <size_t N>
    QString Str_ZhuanYiFu_A(const QString& Str, const std::array<QString, N>& ZhuanYiFuChar,
                            const std::array<QString, N>& ZhuanYiFuRChar) const
    {
        return ConvertEscapes(Str, ZhuanYiFuChar.data(), ZhuanYiFuRChar.data(), N);
    }
    template <size_t N>
    QString Str_R_ZhuanYiFu_A(const QString& Str, const std::array<QString, N>& ZhuanYiFuChar,
                              const std::array<QString, N>& ZhuanYiFuRChar) const
    {
        return ConvertEscapes(Str, ZhuanYiFuRChar.data(), ZhuanYiFuChar.data(), N);
    }
    // The general forms with arrays of run-time length; unequal lengths leave Str as it is.
    QString Str_ZhuanYiFu_A(const QString& Str, const QStringList& ZhuanYiFuChar,
                            const QStringList& ZhuanYiFuRChar) const;
    QString Str_R_ZhuanYiFu_A(const QString& Str, const QStringList& ZhuanYiFuChar,
                              const QStringList& ZhuanYiFuRChar) const;

private:
    // Split at from[0], replace from[k] by to[k] in each piece, join with to[0].
    QString ConvertEscapes(const QString& Str, const QString* from, const QString* to, size_t n) const;
};

class TStrFunc_Share_DateTime : public TStrFunc_Share
{
};

class TStrFunc_Share_TStrings : public TStrFunc_Share_DateTime
{
};

// The process-wide instance. The class holds no state, so it lives for the
// whole run of the process, before any other object is made and after all.
extern TStrFunc_Share_TStrings* const StrFunc_Share_Object;
