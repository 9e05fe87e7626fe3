// Substituting "微软雅黑" with an installed CJK sans (WenQuanYi Micro Hei first).
#include "controls/NV_FontResolver.h"

#include <QFontDatabase>
#include <QStringList>

namespace NV_FontResolver {

void InstallSubstitutes()
{
    // The lambda runs once, on the first call from any of the font helpers; later calls only read
    // the stored flag. If the default family is installed, nothing is registered, so the real face
    // is always used.
    static const bool installed = [] {
        const QString family = QString::fromUtf16(C_FontFamily_Default);
        if (QFontDatabase::hasFamily(family))
            return true;
        const QStringList candidates = {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                                        QStringLiteral("Source Han Sans SC"), QStringLiteral("Droid Sans Fallback")};
        QStringList present;
        // Only candidates found on this machine are kept, in the listed order, so Qt tries them in
        // that order of preference; with none found, no substitution is registered.
        for (const QString& candidate : candidates) {
            if (QFontDatabase::hasFamily(candidate))
                present << candidate;
        }
        if (!present.isEmpty())
            QFont::insertSubstitutions(family, present);
        return true;
    }();
    (void)installed;
}

void ApplyStyle(QFont& font, int style)
{
    // Each bit is tested on its own, so style 5 gives a bold, underlined font and style 0 clears
    // all four.
    font.setBold((style & 1) != 0);
    font.setItalic((style & 2) != 0);
    font.setUnderline((style & 4) != 0);
    font.setStrikeOut((style & 8) != 0);
}

QFont PointFont(const QString& family, qreal pointSize, int style)
{
    InstallSubstitutes();
    QFont font(family);
    // A size of zero or less falls back to 9 points instead of reaching the font.
    font.setPointSizeF(pointSize > 0 ? pointSize : 9);
    ApplyStyle(font, style);
    return font;
}

QFont PixelFont(const QString& family, int pixelSize, int style)
{
    InstallSubstitutes();
    QFont font(family);
    // Likewise, a pixel size of zero or less falls back to 12 pixels.
    font.setPixelSize(pixelSize > 0 ? pixelSize : 12);
    ApplyStyle(font, style);
    return font;
}

} // namespace NV_FontResolver
