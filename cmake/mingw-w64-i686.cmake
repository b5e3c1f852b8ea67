# Cross build of the 32-bit Windows DLL with MinGW-w64; see mingw-w64-common.cmake.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(TARVOKIN_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

# SSE2 arithmetic instead of the x87 unit: doubles and floats round exactly as
# in the 64-bit builds (no 80-bit intermediates), and the denormal controls
# are there. 32-bit Windows callers keep the stack only 4-byte aligned, so
# functions that spill SSE values realign it themselves.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
