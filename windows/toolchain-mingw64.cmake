# Debian's MinGW-w64 cross compilers for 64-bit Windows, in their POSIX-threads variant (the
# C++ threads that the toolkit uses need it).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(tarvimo_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${tarvimo_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${tarvimo_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${tarvimo_mingw}-windres)
# Libraries and headers come from the cross compiler's own tree and from the folders the
# build names (the toolkit built for Windows); programs run on this machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${tarvimo_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The same bytes wherever and whenever it is built: no build or source folder in what is
# compiled, and no time stamp in the program file's header.
foreach(language C CXX)
    string(APPEND CMAKE_${language}_FLAGS_INIT
           " -ffile-prefix-map=${CMAKE_SOURCE_DIR}=/src -ffile-prefix-map=${CMAKE_BINARY_DIR}=/build")
endforeach()
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,--no-insert-timestamp")
