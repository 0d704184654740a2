# IBM Z: big-endian, char is unsigned and long double has a 113-bit significand.
set(TARVIMO_CROSS_PROCESSOR s390x)
set(TARVIMO_CROSS_TRIPLE s390x-linux-gnu)
set(TARVIMO_CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
