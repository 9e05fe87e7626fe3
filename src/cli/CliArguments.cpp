// CliArguments: splitting a subcommand's words into options and positionals.
#include "cli/CliArguments.h"

// Clears the positionals, options and error first, so a second call starts fresh. It walks the
// words once, and a value option without "=" takes the next word as its value. Example: ["a",
// "--out", "x", "--", "--json"] gives positionals "a" and "--json" and the option out=x.
bool CliArguments::Parse(const QStringList& Words, const QSet<QString>& ValueOptions, const QSet<QString>& Flags)
{
    FPositionals.clear();
    FOptions.clear();
    FError.clear();
    bool optionsEnded = false;
    for (int i = 0; i < Words.size(); ++i) {
        const QString& word = Words.at(i);
        // A word is a positional when options have ended, when it does not start with "--", or
        // when it is exactly "--". A single-dash word such as "-v" is therefore a positional, not
        // an option.
        if (optionsEnded || !word.startsWith(QLatin1String("--")) || word.size() == 2) {
            // Only the first bare "--" ends the options; any later "--" is kept as a positional
            // word.
            if (word == QLatin1String("--") && !optionsEnded)
                optionsEnded = true;
            else
                FPositionals << word;
            continue;
        }
        const int equals = word.indexOf(QLatin1Char('='));
        // For "--out=x", equals is 5, so mid(2, 3) gives "out". Without "=", a length of -1 takes
        // the rest of the word. "--=x" gives an empty name, which falls through to "unknown
        // option" unless a set holds the empty name.
        const QString name = word.mid(2, equals < 0 ? -1 : equals - 2);
        if (Flags.contains(name)) {
            if (equals >= 0) {
                FError = QStringLiteral("option --%1 takes no value").arg(name);
                return false;
            }
            // A flag is stored with an empty value so Has finds it. A repeated flag is appended
            // again.
            FOptions.append({name, QString()});
        } else if (ValueOptions.contains(name)) {
            if (equals >= 0) {
                FOptions.append({name, word.mid(equals + 1)});
            } else if (i + 1 < Words.size()) {
                // The next word is taken as the value even when it starts with "--". The ++i keeps
                // the loop from reading that word again as an option.
                FOptions.append({name, Words.at(++i)});
            } else {
                FError = QStringLiteral("option --%1 needs a value").arg(name);
                return false;
            }
        } else {
            FError = QStringLiteral("unknown option --%1").arg(name);
            return false;
        }
    }
    return true;
}

QString CliArguments::Value(const QString& Name, const QString& Default) const
{
    // Walks backwards so the last occurrence wins: "--tag a --tag b" gives "b". A flag that is
    // present returns its empty value, not Default.
    for (auto it = FOptions.crbegin(); it != FOptions.crend(); ++it)
        if (it->first == Name)
            return it->second;
    return Default;
}

QStringList CliArguments::Values(const QString& Name) const
{
    QStringList values;
    for (const auto& option : FOptions)
        if (option.first == Name)
            values << option.second;
    return values;
}

bool CliArguments::Has(const QString& Name) const
{
    for (const auto& option : FOptions)
        if (option.first == Name)
            return true;
    return false;
}
