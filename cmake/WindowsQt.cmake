# The editor for Windows, built with Qt for Windows: statically linked (see
# tools/windows-qt.sh), so that talvenor.exe and talvenor-cli.exe need no DLL
# beside them.

# The toolchain confines find_package to the MinGW-w64 root; Qt for Windows,
# named by CMAKE_PREFIX_PATH, lies outside it and counts as a root too (as
# Qt's own qt.toolchain.cmake makes it).
if(CMAKE_CROSSCOMPILING)
  list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
endif()

# The programs' icon and version information (res/windows).
enable_language(RC)

# talvenor_import_offscreen(TARGET): links the offscreen platform into a
# program beside the windows one, which a static Qt links in by itself, so
# that it runs headless with QT_QPA_PLATFORM=offscreen (under Wine, which
# passes no QT_ variable on: WINEQT_QPA_PLATFORM=offscreen).
function(talvenor_import_offscreen target)
  qt_import_plugins(${target} INCLUDE Qt6::QOffscreenIntegrationPlugin)
endfunction()
