# Writes a translation file (.qm) into a header as the bytes of an array, for a program that
# carries its translation inside it:
#   cmake -DINPUT=<file>.qm -DHEADER=toolkit_translation.h -P embed_translation.cmake
cmake_minimum_required(VERSION 3.25)

file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# 16 bytes a line (CMake's expressions count no repetitions).
string(REPEAT "0x..," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${HEADER}.new" "// Written by ui/embed_translation.cmake from ${name}.
#pragma once

namespace toolkit_translation {

alignas(4) inline constexpr unsigned char kGerman[] = {
    ${bytes}
};

}  // namespace toolkit_translation
")
file(COPY_FILE "${HEADER}.new" "${HEADER}" ONLY_IF_DIFFERENT)
file(REMOVE "${HEADER}.new")
