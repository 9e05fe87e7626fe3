// Namespace rules of XML (prefix declarations, scoping, reserved prefixes)
// applied to a pugixml tree.
#include "package/XmlNamespaces.h"

#include <array>
#include <map>
#include <utility>
#include <vector>

namespace XmlNamespaces {

namespace {

// The only URI the reserved xml prefix may be bound to; IsLegalDeclaration also forbids binding
// any other prefix to it.
constexpr std::string_view XmlUri = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view XmlnsUri = "http://www.w3.org/2000/xmlns/";
constexpr std::string_view DeclarationPrefix = "xmlns:";

struct StandardPrefix
{
    std::string_view prefix;
    const char* uri;
};
// Fallback bindings that Undeclared uses when no declaration is in scope, so a core part written
// as "cp:coreProperties" without any xmlns attribute still resolves cp to C_CoreProperties_Uri.
constexpr std::array<StandardPrefix, 5> StandardPrefixes = {{
    {"cp", C_CoreProperties_Uri},
    {"dc", C_DublinCore_Uri},
    {"dcterms", "http://purl.org/dc/terms/"},
    {"dcmitype", "http://purl.org/dc/dcmitype/"},
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance"},
}};

// Where no declaration is in scope: the reserved xml prefix, no namespace
// for no prefix, the customary URI of a standard prefix, else nothing.
std::optional<std::string> Undeclared(std::string_view prefix)
{
    if (prefix == "xml") {
        return std::string(XmlUri);
    }
    // An empty string, meaning no namespace, differs from nullopt, which is reserved for a prefix
    // nobody binds.
    if (prefix.empty()) {
        return std::string();
    }
    if (const char* uri = StandardUri(prefix)) {
        return std::string(uri);
    }
    return std::nullopt;
}

// The URI the element's own attributes bind the prefix to, if they do.
std::optional<std::string> DeclaredOn(const pugi::xml_node& element, std::string_view prefix)
{
    // DeclaredPrefix gives an empty view for a plain "xmlns" attribute, so asking for the empty
    // prefix finds the default-namespace declaration.
    for (const pugi::xml_attribute& attribute : element.attributes()) {
        const auto declared = DeclaredPrefix(attribute.name());
        if (declared && *declared == prefix) {
            return std::string(attribute.value());
        }
    }
    return std::nullopt;
}

using ScopeMap = std::map<std::string, std::string, std::less<>>;

// All bindings in scope at the element, the nearest declaration winning.
ScopeMap ScopeAt(const pugi::xml_node& element)
{
    ScopeMap scope;
    // The walk goes from the element up through its ancestors and stops at the document node,
    // whose type is not element. emplace never overwrites, so the binding met first, the nearest,
    // stays.
    for (pugi::xml_node node = element; node.type() == pugi::node_element; node = node.parent()) {
        for (const pugi::xml_attribute& attribute : node.attributes()) {
            if (const auto declared = DeclaredPrefix(attribute.name())) {
                scope.emplace(std::string(*declared), attribute.value());
            }
        }
    }
    return scope;
}

// Calls enter for every node in document order and leave for every element
// once its subtree is done, with a loop instead of recursion.
template <typename Enter, typename Leave>
void Walk(const pugi::xml_document& document, Enter&& enter, Leave&& leave)
{
    // No recursion, so nesting depth cannot exhaust the stack. A leaf element gets leave right
    // after enter; an inner element gets it after its last descendant.
    pugi::xml_node node = document.first_child();
    while (node) {
        enter(node);
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node) {
            if (node.type() == pugi::node_element) {
                leave(node);
            }
            if (node.next_sibling()) {
                node = node.next_sibling();
                break;
            }
            node = node.parent();
            // The parent of a top-level node is the document itself; turning it into a null node
            // ends the outer loop.
            if (node == document) {
                node = pugi::xml_node();
            }
        }
    }
}

// A name without colon. Characters beyond ASCII are let through: the
// parser has taken them as name characters already.
bool IsNcName(std::string_view name)
{
    // Only ASCII is checked here: letters, underscore or any byte from 0x80 may start a name, and
    // digits, '-' and '.' may follow, so "a1" passes while "1a" and "" fail.
    const auto isStart = [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
    };
    if (name.empty() || !isStart(static_cast<unsigned char>(name.front()))) {
        return false;
    }
    for (const char c : name.substr(1)) {
        const auto byte = static_cast<unsigned char>(c);
        if (!isStart(byte) && !(byte >= '0' && byte <= '9') && byte != '-' && byte != '.') {
            return false;
        }
    }
    return true;
}

// For example, xmlns:xml pointing at XmlUri is legal, xmlns:xmlns never is, and xmlns:p="" is
// rejected while xmlns="" is legal.
bool IsLegalDeclaration(std::string_view prefix, std::string_view uri)
{
    if (prefix == "xml") {
        return uri == XmlUri;
    }
    if (prefix == "xmlns" || (!prefix.empty() && !IsNcName(prefix)) || uri == XmlUri || uri == XmlnsUri) {
        return false;
    }
    // Only the default namespace may be undeclared with an empty value.
    return prefix.empty() || !uri.empty();
}

// The checks of Scan, with the declarations in scope kept per prefix.
class Scanner
{
public:
    ScanResult result;

    void Enter(const pugi::xml_node& node)
    {
        if (node.type() == pugi::node_pi && std::string_view(node.name()).find(':') != std::string_view::npos) {
            result.malformed = true;
        }
        if (node.type() != pugi::node_element) {
            return;
        }
        // An entry is pushed even for an element without declarations, so each Leave has exactly
        // one entry of its own to pop.
        std::vector<std::string>& pushed = FPushed.emplace_back();
        for (const pugi::xml_attribute& attribute : node.attributes()) {
            if (const auto prefix = DeclaredPrefix(attribute.name())) {
                if (!IsLegalDeclaration(*prefix, attribute.value())) {
                    result.malformed = true;
                }
                // Bindings are pushed before the element's own name and attributes are looked up,
                // because a declaration applies to the element that carries it.
                FBindings[std::string(*prefix)].emplace_back(attribute.value());
                pushed.emplace_back(*prefix);
            }
        }
        const QualifiedName name = Split(node.name());
        if (!name.valid || name.prefix == "xmlns") {
            result.malformed = true;
        } else if (!name.prefix.empty()) {
            // The URI itself is not needed here; the lookup is made only so that an undeclared
            // prefix gets recorded.
            Lookup(name.prefix);
        }
        CheckAttributes(node);
    }

    // Must pair with Enter in Walk's order: it pops only the prefixes its element pushed, and it
    // drops a prefix whose stack runs empty so a later Lookup sees it as undeclared.
    void Leave()
    {
        for (const std::string& prefix : FPushed.back()) {
            std::vector<std::string>& uris = FBindings[prefix];
            uris.pop_back();
            if (uris.empty()) {
                FBindings.erase(prefix);
            }
        }
        FPushed.pop_back();
    }

private:
    // The URI in scope; an undeclared prefix is recorded and keeps its own name.
    std::string Lookup(std::string_view prefix)
    {
        if (prefix == "xml") {
            return std::string(XmlUri);
        }
        const auto found = FBindings.find(std::string(prefix));
        if (found == FBindings.end()) {
            result.undeclared.emplace(prefix);
            // The result is the prefix's own name marked with '?', so two different undeclared
            // prefixes still count as different namespaces in CheckAttributes.
            return "?" + std::string(prefix);
        }
        return found->second.back();
    }

    void CheckAttributes(const pugi::xml_node& element)
    {
        // There are two checks. One catches the same qualified name twice. The other catches the
        // same expanded name twice, as with a:x and b:x when a and b are bound to the same URI.
        std::set<std::string_view> qualified;
        // The local parts are views into the attribute names, so they are valid only while the
        // document lives.
        std::set<std::pair<std::string, std::string_view>> expanded;
        for (const pugi::xml_attribute& attribute : element.attributes()) {
            const std::string_view attributeName = attribute.name();
            if (!qualified.insert(attributeName).second) {
                result.malformed = true;
            }
            if (DeclaredPrefix(attributeName)) {
                continue;
            }
            const QualifiedName name = Split(attributeName);
            if (!name.valid || name.prefix == "xmlns") {
                result.malformed = true;
                continue;
            }
            // An unprefixed attribute is in no namespace, not the default one, so its URI is
            // empty.
            const std::string uri = name.prefix.empty() ? std::string() : Lookup(name.prefix);
            if (!expanded.emplace(uri, name.local).second) {
                result.malformed = true;
            }
        }
    }

    std::map<std::string, std::vector<std::string>, std::less<>> FBindings;
    std::vector<std::vector<std::string>> FPushed;
};

} // namespace

// "xmlns" gives the empty prefix (default namespace), "xmlns:p" gives "p", and any other name
// gives nullopt.
std::optional<std::string_view> DeclaredPrefix(std::string_view attributeName)
{
    if (attributeName == "xmlns") {
        return std::string_view();
    }
    if (attributeName.substr(0, DeclarationPrefix.size()) == DeclarationPrefix) {
        return attributeName.substr(DeclarationPrefix.size());
    }
    return std::nullopt;
}

// The name is split at its first colon, so "a:b:c" has the local part "b:c", which fails IsNcName
// and makes the name invalid.
QualifiedName Split(std::string_view name)
{
    const size_t colon = name.find(':');
    if (colon == std::string_view::npos) {
        return {{}, name, IsNcName(name)};
    }
    const std::string_view prefix = name.substr(0, colon);
    const std::string_view local = name.substr(colon + 1);
    return {prefix, local, IsNcName(prefix) && IsNcName(local)};
}

const char* StandardUri(std::string_view prefix)
{
    for (const StandardPrefix& standard : StandardPrefixes) {
        if (standard.prefix == prefix) {
            return standard.uri;
        }
    }
    return nullptr;
}

bool DeclaresAny(const pugi::xml_document& document)
{
    bool declares = false;
    Walk(
        document,
        [&declares](const pugi::xml_node& node) {
            // Once a declaration is found, the remaining nodes are still visited but skipped.
            if (node.type() != pugi::node_element || declares) {
                return;
            }
            for (const pugi::xml_attribute& attribute : node.attributes()) {
                declares = declares || DeclaredPrefix(attribute.name()).has_value();
            }
        },
        [](const pugi::xml_node&) {});
    return declares;
}

std::optional<std::string> Resolve(const pugi::xml_node& element, std::string_view prefix)
{
    // The xml prefix skips the search, because no declaration can rebind it.
    if (prefix != "xml") {
        for (pugi::xml_node node = element; node.type() == pugi::node_element; node = node.parent()) {
            if (auto uri = DeclaredOn(node, prefix)) {
                return uri;
            }
        }
    }
    // nullopt comes out only for a prefix that no element binds and that is neither xml, empty nor
    // standard.
    return Undeclared(prefix);
}

std::optional<ExpandedName> Expand(const pugi::xml_node& element)
{
    const QualifiedName name = Split(element.name());
    if (!name.valid) {
        return std::nullopt;
    }
    std::optional<std::string> uri = Resolve(element, name.prefix);
    if (!uri) {
        return std::nullopt;
    }
    return ExpandedName{std::move(*uri), name.local};
}

std::vector<ExpandedChild> ExpandChildren(const pugi::xml_node& parent)
{
    // The parent's scope is gathered once; each child then checks only its own attributes, instead
    // of walking to the root again.
    const ScopeMap scope = ScopeAt(parent);
    std::vector<ExpandedChild> children;
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        ExpandedChild& expanded = children.emplace_back(ExpandedChild{child, std::nullopt});
        const QualifiedName name = Split(child.name());
        // Non-element and badly named children stay in the list without a name, so its order
        // matches the parent's child list.
        if (child.type() != pugi::node_element || !name.valid) {
            continue;
        }
        std::optional<std::string> uri;
        if (name.prefix != "xml") {
            uri = DeclaredOn(child, name.prefix);
            if (!uri) {
                if (const auto found = scope.find(name.prefix); found != scope.end()) {
                    uri = found->second;
                }
            }
        }
        if (!uri) {
            uri = Undeclared(name.prefix);
        }
        if (uri) {
            expanded.name = ExpandedName{std::move(*uri), name.local};
        }
    }
    return children;
}

// Reports whether the whole tree breaks a namespace rule, and which prefixes were used without a
// declaration in scope.
ScanResult Scan(const pugi::xml_document& document)
{
    Scanner scanner;
    Walk(
        document, [&scanner](const pugi::xml_node& node) { scanner.Enter(node); },
        [&scanner](const pugi::xml_node&) { scanner.Leave(); });
    return scanner.result;
}

} // namespace XmlNamespaces
