# TALVENOR_MODEL_ONLY: the save-file model, the demo game folder and the
# model tests, without Qt; what builds for Windows (tools/windows-tests.sh
# builds it with cmake/toolchain-mingw-w64.cmake and runs the tests under Wine).

# A Windows program built on Linux runs under Wine: the tests, their
# discovery and the demo folder's generator alike. Wine keeps its own
# Windows installation (its prefix) in the build folder, away from ~/.wine.
if(CMAKE_CROSSCOMPILING AND WIN32 AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(TALVENOR_WINE NAMES wine64 wine PATHS /usr/lib/wine REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${CMAKE_COMMAND} -E env WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix WINEDEBUG=-all ${TALVENOR_WINE})
endif()

add_subdirectory(src/model)
add_subdirectory(tools/demo)

if(NOT TALVENOR_BUILD_TESTS)
  return()
endif()

# GoogleTest built from its sources for the target: no prebuilt library of
# the host can be linked into a Windows program.
set(TALVENOR_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources (Debian: libgtest-dev)")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_SHARED_LIBS OFF)
add_subdirectory(${TALVENOR_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# It names its libraries GTest::gtest, GTest::gmock... as the installed package does)

enable_testing()
add_subdirectory(tests)
