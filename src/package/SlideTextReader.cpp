// Slide order comes from the presentation part's list of slide ids and its
// relationships, as a presentation program shows them; a package without a
// readable list falls back to the slide parts' numbers. Each part is parsed by
// pugixml, which expands no entities; a document type declaration or nesting
// deeper than any real slide makes the part give nothing.
#include "package/SlideTextReader.h"

#include "package/XmlNamespaces.h"
#include "package/ZipPartReader.h"

#include <pugixml.hpp>

#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <string_view>

namespace {

constexpr const char* PresentationPath = "ppt/presentation.xml";
constexpr const char* PresentationRelsPath = "ppt/_rels/presentation.xml.rels";
constexpr std::string_view DrawingMlUri = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr std::string_view SlideType = "/slide";
constexpr std::string_view NotesSlideType = "/notesSlide";
// Relationship parts are small; a bigger one is not read at all.
constexpr qint64 MaxRelsSize = 4 * 1024 * 1024;
// More slides than any deck has: the list of a hostile package is cut here.
constexpr size_t MaxSlides = 10000;

constexpr unsigned ParseOptions = pugi::parse_default | pugi::parse_doctype | pugi::parse_ws_pcdata_single;

std::string_view LocalName(const pugi::xml_node& node)
{
    return XmlNamespaces::Split(node.name()).local;
}

bool HasDoctype(const pugi::xml_document& document)
{
    for (const pugi::xml_node& node : document.children())
        if (node.type() == pugi::node_doctype)
            return true;
    return false;
}

bool EndsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// "ppt/slides" + "../notesSlides/notesSlide1.xml" -> "ppt/notesSlides/notesSlide1.xml".
QByteArray ResolveTarget(const QByteArray& folder, const QByteArray& target)
{
    QList<QByteArray> parts;
    if (!target.startsWith('/'))
        parts = folder.split('/');
    for (const QByteArray& part : target.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts << part;
    }
    parts.removeAll(QByteArray());
    return parts.join('/');
}

QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray() : path.left(slash);
}

// "ppt/slides/slide1.xml" -> "ppt/slides/_rels/slide1.xml.rels".
QByteArray RelsPathOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return path.left(slash + 1) + "_rels/" + path.mid(slash + 1) + ".rels";
}

struct Relationship
{
    QByteArray type;
    QByteArray target; // resolved to a path inside the package
};

bool ParseSmallPart(ZipPartReader& archive, const QByteArray& path, pugi::xml_document& document)
{
    QByteArray bytes;
    const qint64 index = archive.ZipPathIndexOf(path);
    if (index < 0 || !archive.Extract(index, MaxRelsSize, bytes))
        return false;
    return document.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), ParseOptions) &&
           !HasDoctype(document);
}

// Internal relationships of a part by id; empty when there are none or the
// relationship part cannot be read.
std::map<QByteArray, Relationship> ReadRelationships(ZipPartReader& archive, const QByteArray& partPath)
{
    std::map<QByteArray, Relationship> relationships;
    pugi::xml_document document;
    if (!ParseSmallPart(archive, RelsPathOf(partPath), document))
        return relationships;
    const QByteArray folder = FolderOf(partPath);
    for (const pugi::xml_node& node : document.document_element().children()) {
        if (LocalName(node) != "Relationship" || std::string_view(node.attribute("TargetMode").value()) == "External")
            continue;
        relationships[node.attribute("Id").value()] = {node.attribute("Type").value(),
                                                       ResolveTarget(folder, node.attribute("Target").value())};
    }
    return relationships;
}

// The slide parts in the order of the presentation's slide id list.
std::vector<QByteArray> SlidesByIdList(ZipPartReader& archive)
{
    std::vector<QByteArray> slides;
    pugi::xml_document document;
    if (!ParseSmallPart(archive, PresentationPath, document))
        return slides;
    const auto relationships = ReadRelationships(archive, PresentationPath);
    for (const pugi::xml_node& list : document.document_element().children()) {
        if (LocalName(list) != "sldIdLst")
            continue;
        for (const pugi::xml_node& id : list.children()) {
            if (LocalName(id) != "sldId" || slides.size() >= MaxSlides)
                continue;
            // The relationship id is the one attribute named "<prefix>:id".
            for (const pugi::xml_attribute& attribute : id.attributes()) {
                const auto name = XmlNamespaces::Split(attribute.name());
                if (name.prefix.empty() || name.local != "id")
                    continue;
                const auto found = relationships.find(attribute.value());
                if (found != relationships.end() && EndsWith(found->second.type.toStdString(), SlideType))
                    slides.push_back(found->second.target);
            }
        }
    }
    return slides;
}

// Without a usable id list: ppt/slides/slide<N>.xml by N.
std::vector<QByteArray> SlidesByName(const ZipPartReader& archive)
{
    static const QRegularExpression pattern(QStringLiteral("^ppt/slides/slide(\\d{1,9})\\.xml$"));
    std::vector<std::pair<int, QByteArray>> numbered;
    for (qint64 index = 0; index < archive.Count() && numbered.size() < MaxSlides; ++index) {
        const QByteArray path = archive.Path(index);
        const auto match = pattern.match(QString::fromUtf8(path));
        if (match.hasMatch())
            numbered.emplace_back(match.captured(1).toInt(), path);
    }
    std::sort(numbered.begin(), numbered.end());
    std::vector<QByteArray> slides;
    for (auto& [number, path] : numbered)
        slides.push_back(std::move(path));
    return slides;
}

// A slide-number field of a notes page repeats what the slide list shows.
bool IsSlideNumberField(const pugi::xml_node& run)
{
    const pugi::xml_node parent = run.parent();
    return LocalName(parent) == "fld" && std::string_view(parent.attribute("type").value()) == "slidenum";
}

} // namespace

QString SlideTextReader::PartText(const QByteArray& Xml, bool IsTruncated)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(Xml.constData(), static_cast<size_t>(Xml.size()), ParseOptions);
    if ((!parsed && !IsTruncated) || HasDoctype(document))
        return {};
    QByteArray text;
    pugi::xml_node lastParagraph;
    // Depth-first without recursion: no nesting can exhaust the stack.
    int depth = 0;
    pugi::xml_node node = document.first_child();
    while (node) {
        if (node.type() == pugi::node_element && LocalName(node) == "t") {
            const auto name = XmlNamespaces::Split(node.name());
            const auto uri = XmlNamespaces::Resolve(node, name.prefix);
            if (uri && *uri == DrawingMlUri && !IsSlideNumberField(node)) {
                const pugi::xml_node paragraph = node.parent().parent();
                if (!text.isEmpty() && paragraph != lastParagraph)
                    text += '\n';
                lastParagraph = paragraph;
                text += node.text().get();
            }
        }
        if (node.first_child()) {
            if (++depth > C_SlideText_MaxDepth)
                return {};
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node)
            node = node.next_sibling();
    }
    return QString::fromUtf8(text);
}

bool SlideTextReader::Read(const QString& FileName)
{
    FSlides.clear();
    FIsCut = false;
    ZipPartReader archive;
    if (!archive.Open(FileName))
        return false;
    std::vector<QByteArray> slides = SlidesByIdList(archive);
    if (slides.empty())
        slides = SlidesByName(archive);
    if (slides.size() >= MaxSlides)
        FIsCut = true;
    qint64 xmlRead = 0;
    qsizetype characters = 0;
    // Both a slide's own part and its notes part count against the totals.
    const auto readPart = [&](const QByteArray& path) {
        const qint64 index = archive.ZipPathIndexOf(path);
        if (index < 0)
            return QString();
        const qint64 room = std::min(C_SlideText_MaxPartSize, C_SlideText_MaxTotalXml - xmlRead);
        QByteArray bytes;
        bool truncated = false;
        if (room <= 0 || !archive.ExtractHead(index, room, bytes, truncated)) {
            FIsCut = FIsCut || room <= 0;
            return QString();
        }
        xmlRead += bytes.size();
        FIsCut = FIsCut || truncated;
        QString text = PartText(bytes, truncated);
        if (characters + text.size() > C_SlideText_MaxTextChars) {
            text.truncate(std::max<qsizetype>(0, C_SlideText_MaxTextChars - characters));
            FIsCut = true;
        }
        characters += text.size();
        return text;
    };
    for (const QByteArray& path : slides) {
        TSlideText slide;
        slide.Number = static_cast<int>(FSlides.size()) + 1;
        slide.Text = readPart(path);
        for (const auto& [id, relationship] : ReadRelationships(archive, path)) {
            if (EndsWith(relationship.type.toStdString(), NotesSlideType)) {
                slide.Notes = readPart(relationship.target);
                break;
            }
        }
        FSlides.push_back(std::move(slide));
    }
    return true;
}
