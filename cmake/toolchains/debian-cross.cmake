# The common part of the toolchains for other CPUs: Debian's cross compiler for
# TARVIMO_CROSS_TRIPLE (package g++-<triple>) with the target's libraries from /usr/<triple>,
# and qemu-user (TARVIMO_CROSS_QEMU) to run what it builds, so that ctest and the test
# discovery run the tests as they would run on that CPU. Included by one file per CPU, which
# sets the three TARVIMO_CROSS_* variables first.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${TARVIMO_CROSS_PROCESSOR})

set(CMAKE_C_COMPILER ${TARVIMO_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${TARVIMO_CROSS_TRIPLE}-g++)

# Libraries and headers of the target only; programs (the emulator) of the host.
set(CMAKE_FIND_ROOT_PATH /usr/${TARVIMO_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -L: the dynamic loader and shared libraries of the target, not of the host.
find_program(TARVIMO_CROSS_EMULATOR ${TARVIMO_CROSS_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TARVIMO_CROSS_EMULATOR} -L /usr/${TARVIMO_CROSS_TRIPLE})
