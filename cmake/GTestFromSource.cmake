# GoogleTest built from its sources for the target, for the Windows builds:
# no prebuilt library of the host can be linked into a Windows program. It
# names its libraries GTest::gtest, GTest::gmock... as the installed package
# does.
set(TALVENOR_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources (Debian: libgtest-dev)")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_SHARED_LIBS OFF)
add_subdirectory(${TALVENOR_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
