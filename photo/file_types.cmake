# Compiles the list of the kinds of file that the reader reads (file_types.json) into a header
# of their extensions, for the desktop's file dialog:
#   cmake -DLIST=file_types.json -DHEADER=file_types.h -P file_types.cmake
# Each extension is a "." and lower-case letters and digits; a list that is not so fails the
# build.
cmake_minimum_required(VERSION 3.25)

file(READ "${LIST}" list)
string(JSON count LENGTH "${list}" types)
set(extensions)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
    string(JSON type GET "${list}" types ${index} type)
    string(JSON extension_count LENGTH "${list}" types ${index} extensions)
    if(extension_count EQUAL 0)
        message(FATAL_ERROR "file_types.json: ${type} has no extension")
    endif()
    math(EXPR last_extension "${extension_count} - 1")
    foreach(at RANGE ${last_extension})
        string(JSON extension GET "${list}" types ${index} extensions ${at})
        if(NOT extension MATCHES "^\\.[a-z0-9]+$")
            message(FATAL_ERROR "file_types.json: ${type}: '${extension}' is no extension in lower case")
        endif()
        string(APPEND extensions "    \"${extension}\",\n")
    endforeach()
endforeach()

file(WRITE "${HEADER}.new" "// Written by photo/file_types.cmake from photo/file_types.json.
#pragma once

#include <string_view>

namespace photo {

// The extensions of the files that the reader reads, in lower case, each with its \".\".
inline constexpr std::string_view kFileExtensions[] = {
${extensions}};

}  // namespace photo
")
# Rewritten only where it changed, so that what includes it is not compiled again for nothing.
file(COPY_FILE "${HEADER}.new" "${HEADER}" ONLY_IF_DIFFERENT)
file(REMOVE "${HEADER}.new")
