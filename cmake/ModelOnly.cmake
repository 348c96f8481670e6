# TALVENOR_MODEL_ONLY: the save-file model, the demo game folder and the
# model tests, without Qt: what tools/windows-tests.sh builds for Windows with
# cmake/toolchain-mingw-w64.cmake and runs under Wine (the emulator
# cmake/WineEmulator.cmake sets).

add_subdirectory(src/model)
add_subdirectory(tools/demo)

if(NOT TALVENOR_BUILD_TESTS)
  return()
endif()

include(cmake/GTestFromSource.cmake)
enable_testing()
add_subdirectory(tests)
