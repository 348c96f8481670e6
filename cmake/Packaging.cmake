# What `cmake --install` puts where, and the Debian package CPack builds from it.
#
#   bin/talvenor-cli                   the command-line tool
#   bin/talvenor-demo                  writes the demo game folder, to try the programs on
#   bin/talvenor -> ../LIBDIR/talvenor/talvenor
#   LIBDIR/talvenor/talvenor           the editor, with its sound module beside it
#   LIBDIR/talvenor/libtalvenor_sound.so
#   share/applications/talvenor.desktop, share/icons/hicolor/*/apps/talvenor.png
#   share/man/man1/talvenor.1.gz, talvenor-cli.1.gz, talvenor-demo.1.gz
#   share/doc/talvenor/copyright, changelog.Debian.gz
#   share/bash-completion/completions/talvenor-cli
#
# The editor loads its sound module from its own folder, and Qt finds that
# folder through the resolved link, so the editor lives in a private folder
# and only a link to it goes on the PATH. The demo folder generator is
# installed so that a player has a folder of saves to try the programs on;
# tests, the resource generator, the screenshot tool and the benchmarks are
# not installed.
#
# On Windows the two programs, statically linked, are all there is to
# install: talvenor.exe and talvenor-cli.exe in bin/.
include(GNUInstallDirs)

if(WIN32)
  install(TARGETS talvenor talvenor-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  return()
endif()

# Without Qt Multimedia there is no sound module, and the editor is silent.
set(TALVENOR_INSTALL_PRIVATE_DIR ${CMAKE_INSTALL_LIBDIR}/talvenor)
install(TARGETS talvenor RUNTIME DESTINATION ${TALVENOR_INSTALL_PRIVATE_DIR})
if(TARGET talvenor_sound)
  install(TARGETS talvenor_sound LIBRARY DESTINATION ${TALVENOR_INSTALL_PRIVATE_DIR})
endif()
install(TARGETS talvenor-cli talvenor-demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The link is relative, so it holds under any prefix and in a staging root.
file(RELATIVE_PATH TALVENOR_EDITOR_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBDIR}/talvenor/talvenor)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-links)
file(CREATE_LINK ${TALVENOR_EDITOR_FROM_BIN} ${CMAKE_BINARY_DIR}/install-links/talvenor SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/install-links/talvenor DESTINATION ${CMAKE_INSTALL_BINDIR})

set(TALVENOR_PACKAGE_MAINTAINER "Talvenor maintainers <maintainers@talvenor.invalid>"
    CACHE STRING "Maintainer field of the Debian package")
set(TALVENOR_DEBIAN_RELEASE 1)   # the package's revision: talvenor_VERSION-RELEASE

# The desktop entry and the icons; the manual pages, the copyright file, the
# Debian changelog and the bash completion.
add_subdirectory(packaging)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME talvenor)
set(CPACK_PACKAGE_VENDOR "Talvenor")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "save-game editor for the game Velmora")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TALVENOR_DEBIAN_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TALVENOR_PACKAGE_MAINTAINER})
# A tool for the game's files, not a game: the utilities section.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_PACKAGE_DESCRIPTION [=[Talvenor opens the save slots in a Velmora game folder and edits the
army's money and share, the warehouse items and consumables, the
officers, the battle under way and the treasure catalogue, then writes
the files back changing only the bytes of the fields edited. A backup
of each file is kept beside it.

talvenor-cli lists the slots, exports and imports save files as JSON,
sets single fields, compares and checks files, and lists and restores
the earlier states kept of each file, from the command line.

talvenor-demo writes a demo game folder of made-up saves to try both
on.]=])
# The libraries come from dpkg-shlibdeps; the dialogs are Korean, so a
# Korean font must be there too.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-nanum | fonts-noto-cjk, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-qpa-plugins")
include(CPack)
