# Cross-compiling for 64-bit Windows with Debian's mingw-w64 compilers.
# The -posix thread model: the win32 one has no std::thread or std::mutex.
# GLASSWING_WINDOWS_PREFIX, when set, is where the cross-built libraries live; CMake and
# pkg-config look there and nowhere on the build machine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_AR ${triple}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${triple}-gcc-ranlib-posix CACHE FILEPATH "")

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GLASSWING_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
if(GLASSWING_WINDOWS_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${GLASSWING_WINDOWS_PREFIX})
  set(ENV{PKG_CONFIG_LIBDIR} ${GLASSWING_WINDOWS_PREFIX}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
