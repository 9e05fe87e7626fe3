// Fuzz target: arbitrary bytes as the core-properties part. Parsing never
// crashes; a write succeeds only on what reads as core properties, and what it
// writes must parse again, give exactly those texts, and be accepted by an
// independent namespace-aware reader whenever the input was well-formed XML.
#include "package/CorePropertiesXml.h"

#include <QXmlStreamReader>

#include <cstdint>
#include <cstdlib>

namespace {

bool AcceptedByStreamReader(const QByteArray& xml, bool namespaceProcessing)
{
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(namespaceProcessing);
    while (!reader.atEnd()) {
        reader.readNext();
    }
    return !reader.hasError();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CorePropertiesXml xml;
    if (!xml.Parse(input)) {
        return 0;
    }
    (void)xml.RootName();
    (void)xml.ReadTexts();
    const bool isCore = xml.IsCoreProperties();

    const TFileInfoArray texts = {QStringLiteral("ZT01-商务"), QStringLiteral("BJ1-蓝色;XJ-三级"),
                                  QStringLiteral("a<b>&\"c\"]]>"), QString(), QStringLiteral("  x  ")};
    if (!xml.WriteTexts(texts)) {
        return 0;
    }
    if (!isCore) {
        std::abort(); // wrote into what reads as no core properties
    }
    const QByteArray written = xml.Serialize();
    if (written.isEmpty()) {
        return 0;
    }
    CorePropertiesXml again;
    if (!again.Parse(written) || !again.IsCoreProperties()) {
        std::abort(); // we wrote something we cannot read
    }
    if (again.ReadTexts() != texts) {
        std::abort(); // the texts did not survive the round trip
    }
    if (AcceptedByStreamReader(input, false) && !AcceptedByStreamReader(written, true)) {
        std::abort(); // a namespace-aware reader rejects what we wrote
    }
    return 0;
}
