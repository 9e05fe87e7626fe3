// CategoryLookup: matching typed names against the category tree.
#include "cli/CategoryLookup.h"

#include "common/NV_LibraryLayout.h"
#include "library/NV_CategoryInfo_XML.h"

namespace {
// A non-negative number below Limit, or -1.
int Position(const QString& Word, int Limit)
{
    // Anything that is not an integer, or falls outside 0..Limit-1, gives -1. With Limit 5, "4"
    // gives 4, and "5", "-1" and "x" give -1.
    bool isNumber = false;
    const int value = Word.toInt(&isNumber);
    return isNumber && value >= 0 && value < Limit ? value : -1;
}
} // namespace

bool CategoryLookup::Names(const TNV_Level_Property& Property, const QString& Word)
{
    // Code and the combined code-text form match in any letter case, but the text must match
    // exactly.
    return Word.compare(Property.Code(), Qt::CaseInsensitive) == 0 || Word == Property.Text() ||
           Word.compare(TNV_Level_Property::CodeTextToStr(Property.Code(), Property.Text()), Qt::CaseInsensitive) == 0;
}

int CategoryLookup::Level1Index(const QString& Word) const
{
    const QString word = Word.trimmed();
    // A number below C_Level1Index_Count is returned as a position without checking that the tree
    // has a node there, so callers must check Category() themselves.
    if (const int index = Position(word, C_Level1Index_Count); index >= 0)
        return index;
    // The bin is matched before the configured names, so a category whose name is "bin" cannot
    // hide it.
    if (word.compare(QLatin1String("bin"), Qt::CaseInsensitive) == 0 ||
        word == TNV_LibraryLayout::Level1DirName(C_Level1Index_Other))
        return C_Level1Index_Other;
    for (int index = 0; index < FTree.Count() && index < C_Level1Index_Other; ++index) {
        const TNV_Level_Property* node = FTree.GetLevel1Node(index);
        // Each category is tried by its names, then by its folder name; the lowest index that
        // matches wins.
        if ((node != nullptr && Names(*node, word)) || word == TNV_LibraryLayout::Level1DirName(index))
            return index;
    }
    return -1;
}

int CategoryLookup::Level1IndexOf(const QString& Code, const QString& Text) const
{
    // A row with neither code nor text is given no category without asking the tree.
    if (Code.isEmpty() && Text.isEmpty())
        return -1;
    return FTree.IndexOf(Code, Text);
}

int CategoryLookup::AxisIndex(int Level1, const QString& Word) const
{
    const QString word = Word.trimmed();
    if (const int index = Position(word, C_Level2AxisCount); index >= 0)
        return FTree.GetLevel2Node(Level1, index) != nullptr ? index : -1;
    for (int index = 0; index < C_Level2AxisCount; ++index) {
        const TNV_Level_Property* node = FTree.GetLevel2Node(Level1, index);
        if (node != nullptr && node->IsRight() && Names(*node, word))
            return index;
    }
    return -1;
}

int CategoryLookup::OptionIndex(int Level1, int Axis, const QString& Word) const
{
    const QString word = Word.trimmed();
    // "none" is answered before the axis is looked up, with C_OptionNone (100) rather than a real
    // position.
    if (word.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return C_OptionNone;
    const TNV_CategoryInfo_XML_Level2* category = FTree.GetItems(Level1);
    const TNV_CategoryInfo_XML_Level2Info* axis = category != nullptr ? category->GetItems(Axis) : nullptr;
    // An unknown category or axis leaves nothing to search, so any word gives -1.
    if (axis == nullptr)
        return -1;
    // Positions are bounded by this axis's option count. With three options, "2" gives 2, while
    // "3" falls through to the name search.
    if (const int index = Position(word, axis->Count()); index >= 0)
        return index;
    for (int index = 0; index < axis->Count(); ++index)
        if (Names(*axis->GetItems(index), word))
            return index;
    return -1;
}

const TNV_Level_Property* CategoryLookup::Option(int Level1, int Axis, int Option) const
{
    return FTree.GetLevel2Value(Level1, Axis, Option);
}

const TNV_Level_Property* CategoryLookup::Category(int Level1) const
{
    return FTree.GetLevel1Node(Level1);
}
