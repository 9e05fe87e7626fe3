# Which module may include which third-party header. The include roots keep
# modules out of each other's headers, but these libraries install their
# headers in the compiler's own search path, where every module would find
# them; so the build reads the sources and stops on a use outside the owner.
#
#   cmake -DSOURCE_DIR=<src> -DSTAMP=<file> -P CheckIncludes.cmake

cmake_minimum_required(VERSION 3.25)

# <header prefix>|<modules that may include it, space separated; none: nobody>
# index/Fb* are the index module's own wrappers around Firebird's types.
set(rules
  "firebird/|index"
  "index/Fb|index"
  "ibase.h|index"
  "pugixml.hpp|package library"
  "zlib.h|package"
  "zip.h|"
  "xapian|index"
  "QtWidgets/|controls windows")

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(violations "")
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" module "${source}")
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" header "${line}")
    foreach(rule IN LISTS rules)
      string(REPLACE "|" ";" parts "${rule}")
      list(GET parts 0 prefix)
      list(LENGTH parts count)
      set(owners "")
      if(count GREATER 1)
        list(GET parts 1 owners)
      endif()
      string(REPLACE " " ";" owners "${owners}")
      string(FIND "${header}" "${prefix}" at)
      if(at EQUAL 0 AND NOT module IN_LIST owners)
        if(owners)
          string(REPLACE ";" ", " who "${owners}")
          string(APPEND violations "\n  src/${source}: <${header}> belongs to ${who} only")
        else()
          string(APPEND violations "\n  src/${source}: <${header}> is not used by the program")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Third-party headers included outside their module (docs/ARCHITECTURE.md, Modules):${violations}")
endif()
file(TOUCH ${STAMP})
