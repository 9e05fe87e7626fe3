// What a "classify" run changes in each selected clip's row: level-2 options
// (resolved in the clip's own category, or in the new one), the star level
// and tags; plus the new level-1 category, applied by a second write.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

class CliArguments;
class CategoryLookup;
class TNV_DB_FieldValue_Tag;

class ClassifyChange
{
public:
    static QStringList ValueOptions(); // set-category, set-axis, set-stars, add-tag, remove-tag

    // False with Error() set on a usage error.
    bool Parse(const CliArguments& Arguments, const CategoryLookup& Lookup);
    bool IsEmpty() const;
    bool ChangesLevel2() const { return !FAxisWords.isEmpty(); }
    bool ChangesRows() const { return ChangesLevel2() || FStars >= 0 || !FAddTags.isEmpty() || !FRemoveTags.isEmpty(); }
    int NewLevel1() const { return FNewLevel1; }

    // Resolves the level-2 options for one row; false with Error() set when
    // its category has no such axis or option.
    bool Check(const TNV_DB_FieldValue_Tag& Row, const CategoryLookup& Lookup);
    // Applies the level-2, star and tag changes to the row in memory.
    void Apply(TNV_DB_FieldValue_Tag& Row, const CategoryLookup& Lookup) const;
    // Stores the new category in the row in memory.
    void ApplyLevel1(TNV_DB_FieldValue_Tag& Row, const CategoryLookup& Lookup) const;

    const QString& Error() const { return FError; }

private:
    // The axis and option of each --set-axis for a category; false when one is unknown.
    bool Resolve(int Level1, const CategoryLookup& Lookup, std::array<int, 5>& Options) const;
    int CategoryOf(const TNV_DB_FieldValue_Tag& Row, const CategoryLookup& Lookup) const;

    int FNewLevel1 = -1;
    QStringList FAxisWords;
    int FStars = -1;
    QStringList FAddTags;
    QStringList FRemoveTags;
    QString FError;
};
