// Index rows as the tool prints them: an aligned table for people, JSON for
// scripts, or bare paths.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

class TNV_DB_FieldValue_Tag;

class RowPrinter
{
public:
    enum Format { rpfTable, rpfJson, rpfPaths };

    void Add(const TNV_DB_FieldValue_Tag& Row);
    // Writes every added row to standard output in the format.
    void Print(Format Kind) const;

    static QJsonObject ToJson(const TNV_DB_FieldValue_Tag& Row);
    // The level-2 values of a row as "code-text" texts, slots 0..4, blanks for empty slots.
    static QStringList Level2Texts(const TNV_DB_FieldValue_Tag& Row);

private:
    QList<QJsonObject> FJson;
    QList<QStringList> FCells;
};
