# 32-bit x86: long and pointers have 32 bits, and floating arithmetic runs on the x87 with
# excess precision (FLT_EVAL_METHOD 2); long double is its 80-bit format.
set(TARVIMO_CROSS_PROCESSOR i686)
set(TARVIMO_CROSS_TRIPLE i686-linux-gnu)
set(TARVIMO_CROSS_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
