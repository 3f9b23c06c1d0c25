# 32-bit x86 Windows, cross compiled with mingw-w64. Its programs cannot run on these machines
# (no 32-bit execution at all), so no emulator is set: the build is compiled, linked and checked.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(ORVANTA_TRIPLET i686-w64-mingw32)
set(CMAKE_C_COMPILER ${ORVANTA_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORVANTA_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ORVANTA_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${ORVANTA_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
