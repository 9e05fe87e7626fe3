// SlideDeck: the slide, notes and presentation parts as small XML texts.
#include "support/SlideDeck.h"

namespace {

// Put at the head of every part this file builds, the relationship parts included.
constexpr const char* Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
// Declared on each part's root element so the slide markup below can use the a:, r: and p:
// prefixes.
constexpr const char* Namespaces = " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
                                   " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
                                   " xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";
constexpr const char* RelationshipType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// toHtmlEscaped turns markup characters into entities, so "A & <B>" is written as "A &amp;
// &lt;B&gt;" and cannot break the part.
QByteArray Escaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

QByteArray Relationships(const QByteArray& items)
{
    return QByteArray(Declaration) +
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + items +
           "</Relationships>";
}

// The type is appended to the shared base, so "slide" becomes the base followed by "slide".
QByteArray Relationship(const QByteArray& id, const char* type, const QByteArray& target)
{
    return "<Relationship Id=\"" + id + "\" Type=\"" + RelationshipType + type + "\" Target=\"" + target + "\"/>";
}

} // namespace

// The same root name opens and closes the part; an empty list still gives a text body holding only
// a:bodyPr.
QByteArray SlideXml(const QStringList& paragraphs, const char* root)
{
    QByteArray body;
    for (const QString& paragraph : paragraphs)
        body += "<a:p><a:r><a:rPr lang=\"en-US\"/><a:t>" + Escaped(paragraph) + "</a:t></a:r></a:p>";
    return QByteArray(Declaration) + "<" + root + Namespaces + "><p:cSld><p:spTree><p:sp><p:txBody><a:bodyPr/>" + body +
           "</p:txBody></p:sp></p:spTree></p:cSld></" + root + ">";
}

PackageBuilder& AddSlides(PackageBuilder& builder, const std::vector<SlideSpec>& slides)
{
    QByteArray ids;
    QByteArray relationships;
    // For i = 0 this gives part slide1.xml, relationship "rId10" and slide id "256"; i = 1 gives
    // slide2.xml, "rId11" and "257".
    for (size_t i = 0; i < slides.size(); ++i) {
        const QByteArray number = QByteArray::number(static_cast<qulonglong>(i + 1));
        const QByteArray id = "rId" + QByteArray::number(static_cast<qulonglong>(i + 10));
        ids += "<p:sldId id=\"" + QByteArray::number(static_cast<qulonglong>(256 + i)) + "\" r:id=\"" + id + "\"/>";
        relationships += Relationship(id, "slide", "slides/slide" + number + ".xml");
        builder.AddEntry(QStringLiteral("ppt/slides/slide%1.xml").arg(i + 1), SlideXml(slides[i].paragraphs));
        // A notes part and the slide's own relationship part are written only for slides with
        // notes; that relationship's "rId1" is scoped to the slide, apart from the presentation's
        // ids.
        if (!slides[i].notes.isEmpty()) {
            builder.AddEntry(QStringLiteral("ppt/notesSlides/notesSlide%1.xml").arg(i + 1),
                             SlideXml(slides[i].notes, "p:notes"));
            builder.AddEntry(
                QStringLiteral("ppt/slides/_rels/slide%1.xml.rels").arg(i + 1),
                Relationships(Relationship("rId1", "notesSlide", "../notesSlides/notesSlide" + number + ".xml")));
        }
    }
    // SetEntry replaces a presentation part already in the builder, such as the one from
    // Minimal(), instead of adding a second entry of the same name.
    builder.SetEntry(QStringLiteral("ppt/presentation.xml"), QByteArray(Declaration) + "<p:presentation" + Namespaces +
                                                                 "><p:sldIdLst>" + ids +
                                                                 "</p:sldIdLst></p:presentation>");
    builder.SetEntry(QStringLiteral("ppt/_rels/presentation.xml.rels"), Relationships(relationships));
    return builder;
}
