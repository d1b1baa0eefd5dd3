# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix):
#   cmake -S windows -B build-windows -DCMAKE_TOOLCHAIN_FILE=windows/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KVADREL_MINGW_PREFIX x86_64-w64-mingw32)
# The posix flavour: std::thread and friends, which the standard library's headers expect.
set(CMAKE_C_COMPILER ${KVADREL_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KVADREL_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KVADREL_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KVADREL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
