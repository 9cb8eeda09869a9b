# Cross-building for 64-bit Windows with MinGW-w64's posix-thread compilers. The toolchain script copies this file
# into its PREFIX/cmake, and the folder above that is where the Windows libraries are looked for and installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_AR ${triple}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${triple}-gcc-ranlib-posix CACHE FILEPATH "")

cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH NV_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH ${NV_WINDOWS_PREFIX} /usr/${triple})
list(APPEND CMAKE_PREFIX_PATH ${NV_WINDOWS_PREFIX})
# Programs run on this machine; only what is linked into the Windows program comes from the Windows folders.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Wine's own zlib1.dll lies in the MinGW folders too: ours is the one to link.
set(ZLIB_ROOT ${NV_WINDOWS_PREFIX})

set(CMAKE_CROSSCOMPILING_EMULATOR wine)

set(ENV{PKG_CONFIG_LIBDIR} ${NV_WINDOWS_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
