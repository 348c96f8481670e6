# A Windows program built on Linux runs under Wine: the tests, their
# discovery and the programs the build runs (the demo folder's generator, the
# icon's packer) alike, so that what they write is what the Windows programs
# write. Wine keeps its own Windows installation (its prefix) in the build
# folder, away from ~/.wine.
if(CMAKE_CROSSCOMPILING AND WIN32 AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(TALVENOR_WINE NAMES wine64 wine PATHS /usr/lib/wine REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${CMAKE_COMMAND} -E env WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix WINEDEBUG=-all ${TALVENOR_WINE})
endif()
