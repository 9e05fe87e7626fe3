// ReadNamespacedCore over QXmlStreamReader with namespace processing on.
#include "support/NamespacedCoreReader.h"

#include "support/PackageBuilder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace {

// Matches go by namespace URI, never by prefix, so a part that binds other prefixes to these URIs
// reads the same.
constexpr auto CoreUri = QLatin1String("http://schemas.openxmlformats.org/package/2006/metadata/core-properties");
constexpr auto DcUri = QLatin1String("http://purl.org/dc/elements/1.1/");

struct Property
{
    QLatin1String uri;
    QLatin1String local;
};
// The index order matches NamespacedCore's texts and counts: subject, keywords, category,
// description, creator.
const std::array<Property, 5> Properties = {{{DcUri, QLatin1String("subject")},
                                             {CoreUri, QLatin1String("keywords")},
                                             {CoreUri, QLatin1String("category")},
                                             {DcUri, QLatin1String("description")},
                                             {DcUri, QLatin1String("creator")}}};

} // namespace

// After the root, each readNextStartElement lands on a direct child, because reading a child's
// text or skipping it leaves the reader at that child's end tag; it returns false at the root's
// end tag. Two dc:subject children give counts[0] = 2 and keep the first text.
NamespacedCore ReadNamespacedCore(const QByteArray& xml)
{
    NamespacedCore core;
    QXmlStreamReader reader(xml);
    // Without it, namespaceUri() would be empty and an undeclared prefix would not be an error.
    reader.setNamespaceProcessing(true);
    if (reader.readNextStartElement()) {
        core.isCoreProperties = reader.namespaceUri() == CoreUri && reader.name() == QLatin1String("coreProperties");
        while (reader.readNextStartElement()) {
            bool taken = false;
            for (size_t index = 0; index < Properties.size() && !taken; ++index) {
                if (reader.namespaceUri() == Properties[index].uri && reader.name() == Properties[index].local) {
                    // IncludeChildElements joins the text of nested elements instead of failing on
                    // them, as Python's itertext does.
                    const QString text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                    if (core.counts[index]++ == 0) {
                        core.texts[index] = text;
                    }
                    taken = true;
                }
            }
            if (!taken) {
                // Skipping the whole subtree keeps grandchildren from being counted as properties.
                reader.skipCurrentElement();
            }
        }
    }
    // Whatever follows the root (comments, white space) must be read too.
    while (!reader.atEnd()) {
        // Errors only appear once the reader reaches them, so a fault after the root would
        // otherwise leave wellFormed true.
        reader.readNext();
    }
    core.wellFormed = !reader.hasError();
    core.error = reader.errorString();
    return core;
}

// The first entry with this exact name wins; a file ListZipEntries cannot open yields empty bytes.
QByteArray CorePartOf(const QString& packageFile)
{
    for (const ZipEntryInfo& entry : ListZipEntries(packageFile)) {
        if (entry.name == "docProps/core.xml") {
            return entry.data;
        }
    }
    return {};
}

bool PythonCoreTexts(const QString& packageFile, std::array<QString, 5>& texts, bool& ran, QString& message)
{
    ran = false;
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        // A missing interpreter counts as a skip: the call returns true with ran still false.
        return true;
    }
    QProcess process;
    // ElementTree names elements as {uri}local, so prefixes don't matter; find looks only at
    // direct children and returns the first match, a missing element becomes an empty string, and
    // a wrong root exits with status 1.
    process.start(python,
                  {QStringLiteral("-c"),
                   QStringLiteral("import sys, json, zipfile\n"
                                  "import xml.etree.ElementTree as ET\n"
                                  "root = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('docProps/core.xml'))\n"
                                  "cp = '{http://schemas.openxmlformats.org/package/2006/metadata/"
                                  "core-properties}'\n"
                                  "dc = '{http://purl.org/dc/elements/1.1/}'\n"
                                  "if root.tag != cp + 'coreProperties': sys.exit('not core properties')\n"
                                  "found = [root.find(t) for t in (dc + 'subject', cp + 'keywords', "
                                  "cp + 'category', dc + 'description', dc + 'creator')]\n"
                                  "sys.stdout.write(json.dumps(['' if e is None else ''.join(e.itertext()) "
                                  "for e in found]))\n"),
                   packageFile});
    if (!process.waitForFinished(60000)) {
        message = QStringLiteral("python did not finish");
        return false;
    }
    ran = true;
    message = QString::fromUtf8(process.readAllStandardError());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return false;
    }
    const QJsonArray values = QJsonDocument::fromJson(process.readAllStandardOutput()).array();
    // Output that isn't a JSON array parses as an empty array and fails this size check.
    if (values.size() != static_cast<qsizetype>(texts.size())) {
        message = QStringLiteral("unexpected output");
        return false;
    }
    for (size_t index = 0; index < texts.size(); ++index) {
        texts[index] = values[static_cast<qsizetype>(index)].toString();
    }
    return true;
}
