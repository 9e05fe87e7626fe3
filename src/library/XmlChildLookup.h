// Child lookup of the configuration reader: the first direct child element
// whose name matches, letters compared without regard to case.
#pragma once

#include <pugixml.hpp>

pugi::xml_node FindChildNoCase(const pugi::xml_node& parent, const char* name);
