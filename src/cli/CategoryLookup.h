// Names of categories, level-2 axes and options as the user types them: a
// position, a code, a text or "code-text", checked against the configured tree.
#pragma once

#include <QString>

class TNV_CategoryInfo_XML;
class TNV_Level_Property;

// The option value that stands for "no value on this axis".
inline constexpr int C_OptionNone = 100;
inline constexpr int C_Level2AxisCount = 5;

class CategoryLookup
{
public:
    explicit CategoryLookup(const TNV_CategoryInfo_XML& Tree) : FTree(Tree) {}

    // 0..4 for a configured category (position, code, text, code-text or its
    // folder name), 5 for the awaiting-sorting bin ("5", "bin" or its folder
    // name), -1 otherwise.
    int Level1Index(const QString& Word) const;
    // The category of a stored code and text, or -1.
    int Level1IndexOf(const QString& Code, const QString& Text) const;
    // Axis 0..4 of a category, or -1.
    int AxisIndex(int Level1, const QString& Word) const;
    // Option of an axis, C_OptionNone for "none", -1 when unknown.
    int OptionIndex(int Level1, int Axis, const QString& Word) const;
    // The configured option, or null.
    const TNV_Level_Property* Option(int Level1, int Axis, int Option) const;
    const TNV_Level_Property* Category(int Level1) const;

private:
    static bool Names(const TNV_Level_Property& Property, const QString& Word);

    const TNV_CategoryInfo_XML& FTree;
};
