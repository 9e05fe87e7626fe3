// TagInputValidator: the rules of a tag's text.
#include "windows/TagInputValidator.h"

namespace {

// One match anywhere refuses the text. The refused characters are ";", controls below 0x20, DEL,
// and the Unicode line and paragraph separators.
bool HasForbiddenCharacter(const QString& Text)
{
    for (const QChar c : Text) {
        const char16_t u = c.unicode();
        if (u == u';' || u < 0x20 || u == 0x7F || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph)
            return true;
    }
    return false;
}

} // namespace

TagInputValidator::TagInputValidator(QObject* parent) : QValidator(parent) {}

QString TagInputValidator::Normalised(const QString& Text)
{
    return Text.trimmed();
}

int TagInputValidator::CharCount(const QString& Text)
{
    // Counts code points: an emoji stored as a surrogate pair converts to one UCS-4 unit, so "ab😀"
    // counts 3 though its length is 4.
    return static_cast<int>(Text.toUcs4().size());
}

bool TagInputValidator::IsTag(const QString& Tag)
{
    // A lone half of a surrogate pair would not survive the package's UTF-8.
    return !Tag.isEmpty() && Tag == Normalised(Tag) && !HasForbiddenCharacter(Tag) && CharCount(Tag) <= C_TagMaxChars &&
           Tag.isValidUtf16();
}

QValidator::State TagInputValidator::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    // Too long or a forbidden character cannot be cured by more typing, so the input is Invalid.
    // Anything else that is not yet a tag, such as empty text or "  red", stays Intermediate.
    if (HasForbiddenCharacter(input) || CharCount(input) > C_TagMaxChars)
        return Invalid;
    return IsTag(input) ? Acceptable : Intermediate;
}
