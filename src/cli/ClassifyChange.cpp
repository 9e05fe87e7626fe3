// ClassifyChange: parsing the changes and applying them to rows in memory,
// as the classify, star and tag dialogs change rows before their writes.
#include "cli/ClassifyChange.h"

#include "cli/CategoryLookup.h"
#include "cli/CliArguments.h"
#include "common/NV_LibraryLayout.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "library/NV_Level_Property.h"

namespace {
// A row's own values carry no filter marks.
constexpr bool IsNotEmpty = false;
constexpr bool IsEnabled = false;
} // namespace

// ClassifyCommand adds these names to its own value options, so the argument parser accepts them
// with values.
QStringList ClassifyChange::ValueOptions()
{
    return {QStringLiteral("set-category"), QStringLiteral("set-axis"), QStringLiteral("set-stars"),
            QStringLiteral("add-tag"), QStringLiteral("remove-tag")};
}

bool ClassifyChange::Parse(const CliArguments& Arguments, const CategoryLookup& Lookup)
{
    // Options are checked in a fixed order, and parsing stops at the first error, which is left in
    // FError.
    if (Arguments.Has(QStringLiteral("set-category"))) {
        const QString word = Arguments.Value(QStringLiteral("set-category"));
        FNewLevel1 = Lookup.Level1Index(word);
        // Level1Index returns unchecked positions and the bin index, so this also rejects the bin
        // and any position with no configured node.
        if (FNewLevel1 < 0 || FNewLevel1 >= C_Level1Index_Other || Lookup.Category(FNewLevel1) == nullptr) {
            FError = QStringLiteral("--set-category takes a configured category (0..4, code or text): '%1'").arg(word);
            return false;
        }
    }
    // The axis words are kept raw. Each one is resolved per row in Resolve, because without
    // --set-category the axes come from each row's own category.
    FAxisWords = Arguments.Values(QStringLiteral("set-axis"));
    for (const QString& pair : FAxisWords)
        if (pair.indexOf(QLatin1Char('=')) <= 0) {
            FError = QStringLiteral("--set-axis takes AXIS=OPTION or AXIS=none: '%1'").arg(pair);
            return false;
        }
    if (Arguments.Has(QStringLiteral("set-stars"))) {
        bool isNumber = false;
        FStars = Arguments.Value(QStringLiteral("set-stars")).toInt(&isNumber);
        // 0 clears the star level; 1..5 set it; FStars stays -1 when the option is absent.
        if (!isNumber || FStars < 0 || FStars > 5) {
            FError = QStringLiteral("--set-stars takes a star level 1..5, or 0 for none");
            return false;
        }
    }
    FAddTags = Arguments.Values(QStringLiteral("add-tag"));
    FRemoveTags = Arguments.Values(QStringLiteral("remove-tag"));
    // Only added tags are checked; the length limit counts the untrimmed text. Removed tags are
    // taken as typed.
    for (const QString& tag : FAddTags)
        if (tag.trimmed().isEmpty() || tag.contains(QLatin1Char(';')) || tag.size() > 20) {
            FError = QStringLiteral("a tag is 1 to 20 characters without ';': '%1'").arg(tag);
            return false;
        }
    // Nothing to change at all is a usage error, so the command never writes with an empty change.
    if (IsEmpty()) {
        FError =
            QStringLiteral("say what to change (--set-category, --set-axis, --set-stars, --add-tag, --remove-tag)");
        return false;
    }
    return true;
}

bool ClassifyChange::IsEmpty() const
{
    return FNewLevel1 < 0 && !ChangesRows();
}

int ClassifyChange::CategoryOf(const TNV_DB_FieldValue_Tag& Row, const CategoryLookup& Lookup) const
{
    // A new category takes precedence, so axes resolve in the category the clip is moving to;
    // otherwise the row's stored code and text decide, possibly giving -1.
    return FNewLevel1 >= 0 ? FNewLevel1 : Lookup.Level1IndexOf(Row.Level1.Code, Row.Level1.Text);
}

bool ClassifyChange::Resolve(int Level1, const CategoryLookup& Lookup, std::array<int, 5>& Options) const
{
    // Axes that no --set-axis names stay -1 and are left unchanged. When one axis is named twice,
    // the last pair wins.
    Options.fill(-1);
    for (const QString& pair : FAxisWords) {
        const int equals = pair.indexOf(QLatin1Char('='));
        // With an unknown category every pair fails, so a clip without a known category rejects
        // any --set-axis. With no pairs the result is true.
        const int axis = Level1 >= 0 ? Lookup.AxisIndex(Level1, pair.left(equals)) : -1;
        const int option = axis >= 0 ? Lookup.OptionIndex(Level1, axis, pair.mid(equals + 1)) : -1;
        if (option < 0)
            return false;
        Options[static_cast<size_t>(axis)] = option;
    }
    return true;
}

bool ClassifyChange::Check(const TNV_DB_FieldValue_Tag& Row, const CategoryLookup& Lookup)
{
    // Only the verdict is kept here; Apply resolves again when it changes the row.
    std::array<int, 5> options{};
    if (Resolve(CategoryOf(Row, Lookup), Lookup, options))
        return true;
    // The message lists all the axis words, since the one that failed is not recorded.
    FError = QStringLiteral("the category of %1 has no such axis or option: %2")
                 .arg(Row.FileName, FAxisWords.join(QStringLiteral(", ")));
    return false;
}

void ClassifyChange::Apply(TNV_DB_FieldValue_Tag& Row, const CategoryLookup& Lookup) const
{
    const int level1 = CategoryOf(Row, Lookup);
    std::array<int, 5> options{};
    // A resolve failure skips the level-2 changes silently; callers run Check on every row first.
    if (ChangesLevel2() && Resolve(level1, Lookup, options))
        for (int axis = 0; axis < static_cast<int>(options.size()); ++axis) {
            const int option = options[static_cast<size_t>(axis)];
            if (option < 0)
                continue;
            // C_OptionNone gives a null value, so the axis is stored with empty code and text,
            // which clears it.
            const TNV_Level_Property* value = option == C_OptionNone ? nullptr : Lookup.Option(level1, axis, option);
            Row.SetLevel2(axis, value ? value->Code() : QString(), value ? value->Text() : QString(), IsNotEmpty,
                          IsEnabled);
        }
    if (FStars >= 0)
        Row.SetXingLevel(FStars);
    // A tag already present in any letter case is not added again; the trimmed form is stored.
    for (const QString& tag : FAddTags)
        if (!Row.COMMENT.contains(tag.trimmed(), Qt::CaseInsensitive))
            Row.COMMENT << tag.trimmed();
    // As the tag dialog deletes: the first occurrence, letter case ignored.
    for (const QString& tag : FRemoveTags)
        for (qsizetype at = 0; at < Row.COMMENT.size(); ++at)
            if (Row.COMMENT.at(at).compare(tag.trimmed(), Qt::CaseInsensitive) == 0) {
                // Removal then stops, so a tag held twice keeps its second copy.
                Row.COMMENT.removeAt(at);
                break;
            }
}

void ClassifyChange::ApplyLevel1(TNV_DB_FieldValue_Tag& Row, const CategoryLookup& Lookup) const
{
    // The row is left unchanged when the new category has no configured node.
    if (const TNV_Level_Property* node = Lookup.Category(FNewLevel1))
        Row.SetLevel1(node->Code(), node->Text(), IsNotEmpty, IsEnabled);
}
