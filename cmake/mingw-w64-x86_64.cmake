# Cross build for 64-bit Windows with Debian's MinGW-w64, posix thread model (GoogleTest needs std::thread).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VIRECLAT_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VIRECLAT_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VIRECLAT_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VIRECLAT_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VIRECLAT_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Fully static programs: they run under Wine or on a bare Windows without the MinGW DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Tests run through Wine; the caller may point at another Wine binary.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(VIRECLAT_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
  find_program(VIRECLAT_WINE NAMES wine64 wine)
  if(VIRECLAT_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VIRECLAT_WINE})
  endif()
endif()
