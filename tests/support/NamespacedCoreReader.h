// docProps/core.xml as a namespace-aware reader sees it (QXmlStreamReader,
// independent of the parser the program uses): whether the part is
// namespace-well-formed at all, and the five properties found by namespace
// and local name, whatever prefixes the part uses.
#pragma once

#include <QByteArray>
#include <QString>

#include <array>

struct NamespacedCore
{
    bool wellFormed = false;        // read to its end; no undeclared prefix, no other error
    QString error;                  // what the reader objected to
    bool isCoreProperties = false;  // root is coreProperties in the core-properties namespace
    std::array<QString, 5> texts;   // subject, keywords, category, description, creator: the first of each
    std::array<int, 5> counts = {}; // how many direct children of the root stand for each
};

NamespacedCore ReadNamespacedCore(const QByteArray& xml);

// The five texts as Python's xml.etree reads the package's core part: a
// second, unrelated namespace-aware parser. Skipped (true, `ran` false) where
// python3 is missing; false with a message when Python rejects the part.
bool PythonCoreTexts(const QString& packageFile, std::array<QString, 5>& texts, bool& ran, QString& message);

// The core part of a package file; empty when there is none.
QByteArray CorePartOf(const QString& packageFile);
