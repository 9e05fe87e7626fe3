// Fuzz target: arbitrary bytes as the core-properties part. Parsing never
// crashes; a parsed document written back with new texts must parse again and
// give exactly those texts.
#include "package/CorePropertiesXml.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CorePropertiesXml xml;
    if (!xml.Parse(input)) {
        return 0;
    }
    (void)xml.RootName();
    (void)xml.ReadTexts();

    const TFileInfoArray texts = {QStringLiteral("ZT01-商务"), QStringLiteral("BJ1-蓝色;XJ-三级"),
                                  QStringLiteral("a<b>&\"c\"]]>"), QString(), QStringLiteral("  x  ")};
    xml.WriteTexts(texts);
    const QByteArray written = xml.Serialize();
    if (written.isEmpty()) {
        return 0;
    }
    CorePropertiesXml again;
    if (!again.Parse(written)) {
        std::abort(); // we wrote something we cannot read
    }
    if (again.ReadTexts() != texts) {
        std::abort(); // the texts did not survive the round trip
    }
    return 0;
}
