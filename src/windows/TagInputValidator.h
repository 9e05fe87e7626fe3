// What a tag may be. Tags are stored joined with ";" and read back split and
// trimmed, so a tag holding ";", a line break or another control character,
// or blanks at its ends, would not come back as typed. The limit counts
// characters (code points), so an emoji is one and is never cut in half.
#pragma once

#include <QValidator>

class TagInputValidator : public QValidator
{
    Q_OBJECT

public:
    static constexpr int C_TagMaxChars = 20;

    explicit TagInputValidator(QObject* parent = nullptr);

    // The tag a typed text stands for: the text without blanks at its ends.
    static QString Normalised(const QString& Text);
    // A normalised tag that can be stored and read back unchanged.
    static bool IsTag(const QString& Tag);
    static int CharCount(const QString& Text);

    // Refuses input that can never become a tag (too long, ";", control
    // characters); blanks at the ends are allowed while typing.
    State validate(QString& input, int& pos) const override;
};
