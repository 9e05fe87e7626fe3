// Namespace processing over a pugixml tree, which has none of its own:
// resolving an element's prefix, and checking that a whole document is
// namespace-well-formed, as every namespace-aware reader demands.
#pragma once

#include <pugixml.hpp>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace XmlNamespaces {

inline constexpr const char* C_CoreProperties_Uri =
    "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
inline constexpr const char* C_DublinCore_Uri = "http://purl.org/dc/elements/1.1/";

struct QualifiedName
{
    std::string_view prefix;
    std::string_view local;
    bool valid = false; // prefix (if any) and local name are names without colon
};
QualifiedName Split(std::string_view name);

// The namespace of the customary prefixes of a core-properties part (cp, dc,
// dcterms, dcmitype, xsi); null for any other prefix. Some writers use these
// prefixes without declaring them, so they stand in where nothing is declared.
const char* StandardUri(std::string_view prefix);

// The prefix an attribute of this name declares ("" for the default
// namespace); none when the attribute is not a namespace declaration.
std::optional<std::string_view> DeclaredPrefix(std::string_view attributeName);

// True when any element of the document carries a namespace declaration.
bool DeclaresAny(const pugi::xml_document& document);

// The namespace URI bound to the prefix at the element ("" for no namespace);
// an undeclared standard prefix gives its customary URI; empty for any other
// undeclared prefix.
std::optional<std::string> Resolve(const pugi::xml_node& element, std::string_view prefix);

// The element's namespace and local name, if its name can be resolved.
struct ExpandedName
{
    std::string uri;
    std::string_view local;
};
std::optional<ExpandedName> Expand(const pugi::xml_node& element);

// Expand for every child of the parent, in order (none for a child that is
// not an element), looking the parent's scope up once rather than per child.
struct ExpandedChild
{
    pugi::xml_node node;
    std::optional<ExpandedName> name;
};
std::vector<ExpandedChild> ExpandChildren(const pugi::xml_node& parent);

struct ScanResult
{
    // Prefixes used by an element or attribute without a declaration in scope.
    std::set<std::string> undeclared;
    // Anything else a namespace-aware reader rejects: a malformed name, an
    // illegal declaration, an attribute given twice.
    bool malformed = false;
    bool WellFormed() const { return undeclared.empty() && !malformed; }
};
// Walks the whole document without recursion, however deep it is nested.
ScanResult Scan(const pugi::xml_document& document);

} // namespace XmlNamespaces
