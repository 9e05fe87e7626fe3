// CategoriesCommand: printing the tree loaded from config/config.xml.
#include "cli/CategoriesCommand.h"

#include "cli/CategoryLookup.h"
#include "cli/CliArguments.h"
#include "cli/CliSession.h"
#include "common/NV_LibraryLayout.h"
#include "library/NV_CategoryInfo_XML.h"
#include "library/NV_PPTControlCenter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Builds the object shared by categories, axes and options alike: "index" is the position that
// CategoryLookup accepts as a typed number, next to the stored code and text.
QJsonObject node(int Position, const TNV_Level_Property& Property)
{
    return QJsonObject{{QStringLiteral("index"), Position},
                       {QStringLiteral("code"), Property.Code()},
                       {QStringLiteral("text"), Property.Text()}};
}
} // namespace

QString CategoriesCommand::Description() const
{
    return QStringLiteral("show the configured categories, their level-2 axes and options");
}

int CategoriesCommand::Run(CliSession& Session, const CliArguments& Arguments)
{
    // The command takes flags only, so any positional is a usage error, and the first one is
    // quoted.
    if (!Arguments.Positionals().isEmpty())
        return UsageError(QStringLiteral("unexpected argument '%1'").arg(Arguments.Positionals().first()));
    const TNV_CategoryInfo_XML& tree = *Session.ControlCenter().CategoryInfo_XML();
    // An empty tree means config.xml did not load. The run fails here instead of printing an empty
    // listing.
    if (tree.Count() == 0)
        return Failed(QStringLiteral("配置文件config.xml损坏或加载失败，导致无法获取正确的信息。[01]"));
    const bool json = Arguments.Has(QStringLiteral("json"));
    QJsonArray categories;
    // The loop stops below C_Level1Index_Other, so the awaiting-sorting bin is never read as a
    // configured node. Text output prints it on its own line at the end; JSON output leaves it
    // out.
    for (int level1 = 0; level1 < tree.Count() && level1 < C_Level1Index_Other; ++level1) {
        const TNV_Level_Property* category = tree.GetLevel1Node(level1);
        // A missing node is skipped, but the rest keep their own positions, so the printed indexes
        // can have gaps and still match what Level1Index accepts.
        if (category == nullptr)
            continue;
        QJsonObject categoryJson = node(level1, *category);
        categoryJson.insert(QStringLiteral("folder"), TNV_LibraryLayout::Level1DirName(level1));
        // Both forms are built in one pass: the JSON objects are always filled, while text lines
        // are printed at once in the shape "index  code-text  (folder)".
        if (!json)
            Out(QStringLiteral("%1  %2-%3  (%4)")
                    .arg(level1)
                    .arg(category->Code(), category->Text(), TNV_LibraryLayout::Level1DirName(level1)));
        QJsonArray axes;
        for (int axis = 0; axis < C_Level2AxisCount; ++axis) {
            const TNV_Level_Property* group = tree.GetLevel2Node(level1, axis);
            // Axes with no node, or whose node fails IsRight, are left out of both outputs. The
            // printed axis number is still the axis's position 0..4.
            if (group == nullptr || !group->IsRight())
                continue;
            if (!json)
                Out(QStringLiteral("    axis %1  %2-%3").arg(axis).arg(group->Code(), group->Text()));
            QJsonObject axisJson = node(axis, *group);
            QJsonArray options;
            // The loop runs until GetLevel2Value returns null, so options are read as a run from
            // 0. With options 0, 1 and 3, option 3 is never listed.
            for (int option = 0; const TNV_Level_Property* value = tree.GetLevel2Value(level1, axis, option);
                 ++option) {
                options.append(node(option, *value));
                if (!json)
                    Out(QStringLiteral("        %1  %2-%3").arg(option, 2).arg(value->Code(), value->Text()));
            }
            axisJson.insert(QStringLiteral("options"), options);
            axes.append(axisJson);
        }
        categoryJson.insert(QStringLiteral("axes"), axes);
        categories.append(categoryJson);
    }
    // JSON is written once, as a single array, after the whole tree has been walked.
    if (json)
        Out(QString::fromUtf8(QJsonDocument(categories).toJson()));
    else
        Out(QStringLiteral("%1  %2  (awaiting sorting: 'bin')")
                .arg(C_Level1Index_Other)
                .arg(TNV_LibraryLayout::Level1DirName(C_Level1Index_Other)));
    return cesOk;
}
