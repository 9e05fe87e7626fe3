// RowPrinter: the table, JSON and path forms of the listed rows.
#include "cli/RowPrinter.h"

#include "index/NV_DB_FieldValue_Tag.h"
#include "library/NV_Level_Property.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>
#include <cstdio>

namespace {
QJsonValue codeText(const TNV_Level_Code_Text& Slot)
{
    if (Slot.Code.isEmpty() && Slot.Text.isEmpty())
        return QJsonValue::Null;
    return QJsonObject{{QStringLiteral("code"), Slot.Code}, {QStringLiteral("text"), Slot.Text}};
}

QString cellText(const TNV_Level_Code_Text& Slot)
{
    return Slot.Code.isEmpty() && Slot.Text.isEmpty() ? QString() : Slot.Text;
}
} // namespace

QStringList RowPrinter::Level2Texts(const TNV_DB_FieldValue_Tag& Row)
{
    QStringList texts;
    for (int slot = 0; slot < C_Level2_XingIndex; ++slot)
        texts << cellText(Row.Level2[static_cast<size_t>(slot)]);
    return texts;
}

QJsonObject RowPrinter::ToJson(const TNV_DB_FieldValue_Tag& Row)
{
    QJsonArray level2;
    for (int slot = 0; slot < C_Level2_XingIndex; ++slot)
        level2.append(codeText(Row.Level2[static_cast<size_t>(slot)]));
    return QJsonObject{
        {QStringLiteral("file"), Row.NewFileName.isEmpty() ? Row.FileName : Row.NewFileName},
        {QStringLiteral("category"), codeText(Row.Level1)},
        {QStringLiteral("level2"), level2},
        {QStringLiteral("stars"), Row.XingLevel},
        {QStringLiteral("tags"), QJsonArray::fromStringList(Row.COMMENT)},
        {QStringLiteral("creators"), QJsonArray::fromStringList(Row.CREATOR)},
        {QStringLiteral("imported"),
         Row.ImportDateTime.isValid() ? Row.ImportDateTime.toString(Qt::ISODate) : QString()},
    };
}

void RowPrinter::Add(const TNV_DB_FieldValue_Tag& Row)
{
    FJson << ToJson(Row);
    QStringList cells{FJson.last().value(QStringLiteral("file")).toString(), cellText(Row.Level1),
                      QString(Row.XingLevel, QChar(0x2605))};
    QStringList values;
    for (const QString& text : Level2Texts(Row))
        if (!text.isEmpty())
            values << text;
    cells << values.join(QLatin1Char(',')) << Row.COMMENT.join(QLatin1Char(','));
    FCells << cells;
}

void RowPrinter::Print(Format Kind) const
{
    QTextStream out(stdout);
    if (Kind == rpfJson) {
        QJsonArray rows;
        for (const QJsonObject& row : FJson)
            rows.append(row);
        out << QJsonDocument(rows).toJson(QJsonDocument::Indented);
        return;
    }
    if (Kind == rpfPaths) {
        for (const QStringList& cells : FCells)
            out << cells.first() << '\n';
        return;
    }
    const QStringList header{QStringLiteral("FILE"), QStringLiteral("CATEGORY"), QStringLiteral("STARS"),
                             QStringLiteral("LEVEL-2"), QStringLiteral("TAGS")};
    QList<int> widths;
    for (const QString& title : header)
        widths << title.size();
    for (const QStringList& cells : FCells)
        for (int column = 0; column < cells.size(); ++column)
            widths[column] = std::max(widths[column], static_cast<int>(cells.at(column).size()));
    const auto printLine = [&](const QStringList& cells) {
        QString line;
        for (int column = 0; column < cells.size(); ++column)
            line += column + 1 < cells.size() ? cells.at(column).leftJustified(widths[column] + 2) : cells.at(column);
        out << line.trimmed() << '\n';
    };
    printLine(header);
    for (const QStringList& cells : FCells)
        printLine(cells);
}
