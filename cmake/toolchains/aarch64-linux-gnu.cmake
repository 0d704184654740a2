# 64-bit Arm: char is unsigned and long double has a 113-bit significand.
set(TARVIMO_CROSS_PROCESSOR aarch64)
set(TARVIMO_CROSS_TRIPLE aarch64-linux-gnu)
set(TARVIMO_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
