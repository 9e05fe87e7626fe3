// FindChildNoCase over pugixml.
#include "library/XmlChildLookup.h"

#include <strings.h>

// The first matching element in document order wins; a null node comes back when none matches.
pugi::xml_node FindChildNoCase(const pugi::xml_node& parent, const char* name)
{
    // Text, comment and other non-element children are skipped before any name comparison.
    for (const pugi::xml_node& child : parent.children())
        if (child.type() == pugi::node_element && strcasecmp(child.name(), name) == 0)
            return child;
    return {};
}
