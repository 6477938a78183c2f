# Installing Tarnwick the way Linux desktop software is installed, and packaging it as a .deb.
#
# Everything that must sit side by side (the program, the component library it finds beside
# itself, the platform's libraries and the tools) goes into one private folder, <libdir>/tarnwick
# (TWK_PRIVATE_DIR, see InstallFolders.cmake), where the $ORIGIN run paths hold as they do in
# build/bin; the tips and the translations, the same on every architecture, go into
# <datadir>/tarnwick (TWK_DATA_DIR). The commands a user types are symbolic links to the private
# folder in <bindir>; the program finds its folder through /proc/self/exe, which names the real
# file, not the link, and its data from there.
install(TARGETS tarnwick twk regsvr TWK_DLL twkplatform twkforms
  RUNTIME DESTINATION ${TWK_PRIVATE_DIR}
  LIBRARY DESTINATION ${TWK_PRIVATE_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/tod.dat DESTINATION ${TWK_DATA_DIR})

foreach(command tarnwick twk regsvr)
  file(RELATIVE_PATH target_path /${CMAKE_INSTALL_BINDIR} /${TWK_PRIVATE_DIR}/${command})
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${command}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    message(STATUS \"Installing: \${link} -> ${target_path}\")
    file(CREATE_LINK \"${target_path}\" \"\${link}\" SYMBOLIC)")
endforeach()

set(TWK_APP_ID org.example.Tarnwick)
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/${TWK_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The second entry opens a link file's link ("tarnwick --open-link"), offered in "Open With"
# beside the editor and never listed in menus; neither is made anyone's default.
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/${TWK_APP_ID}.OpenLink.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# shared-mime-info knows no type for .webloc files; dpkg's trigger rebuilds the database.
install(FILES ${PROJECT_SOURCE_DIR}/resources/mime/${TWK_APP_ID}.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/${TWK_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/tarnwick.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${TWK_APP_ID}.svg)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/tarnwick-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${TWK_APP_ID}.png)
endforeach()

# ---------------------------------------------------------------------------------------------
# What Debian asks of a package besides the program: the copyright and the changelog in its doc
# folder, the manual pages, the shell's completion. Each is made from the project's own version,
# notice and method table, so that none can tell another story than the program.
set(TWK_CONTACT "The Tarnwick developers <tarnwick@example.org>")
set(TWK_PACKAGE_BUILD_DIR ${CMAKE_BINARY_DIR}/package)
set(TWK_MAN_BUILD_DIR ${CMAKE_BINARY_DIR}/man)
set(TWK_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tarnwick)
find_program(TWK_GZIP gzip REQUIRED)

# The date the changelog entry and the manual pages carry: SOURCE_DATE_EPOCH where the build
# sets it, else the time of the commit built, so that two builds of one commit make the same
# package; the time of configuring only outside a git checkout.
set(twk_epoch_was_set FALSE)
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE twk_commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(twk_commit_time MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${twk_commit_time}) # read by string(TIMESTAMP); taken back below
    set(twk_epoch_was_set TRUE)
  endif()
endif()
string(TIMESTAMP TWK_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP TWK_MANUAL_DATE "%Y-%m-%d" UTC)
if(twk_epoch_was_set)
  unset(ENV{SOURCE_DATE_EPOCH})
endif()

# copyright, in Debian's machine-readable form. The licence is LICENSE's, whose notice must be
# the one the program shows: a notice changed in one place only stops the configuration.
set(TWK_NOTICE "Copyright (C) ${TWK_COPYRIGHT_YEARS} ${TWK_COPYRIGHT_HOLDER}")
file(READ ${PROJECT_SOURCE_DIR}/LICENSE twk_license)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
string(FIND "${twk_license}" "\n${TWK_NOTICE}\n" twk_notice_at)
if(twk_notice_at EQUAL -1)
  message(FATAL_ERROR "LICENSE should hold the program's notice \"${TWK_NOTICE}\" on a line "
                      "of its own (TWK_COPYRIGHT_YEARS, TWK_COPYRIGHT_HOLDER)")
endif()
string(LENGTH "\n${TWK_NOTICE}\n" twk_notice_length)
math(EXPR twk_terms_at "${twk_notice_at} + ${twk_notice_length}")
string(SUBSTRING "${twk_license}" ${twk_terms_at} -1 twk_terms)
string(STRIP "${twk_terms}" twk_terms)
# A licence text in a field: each line one space in, an empty line a lone full stop.
string(REPLACE "\n\n" "\n.\n" twk_terms "${twk_terms}")
string(REPLACE "\n" "\n " TWK_LICENSE_TERMS " ${twk_terms}")
configure_file(${PROJECT_SOURCE_DIR}/resources/debian/copyright.in
  ${TWK_PACKAGE_BUILD_DIR}/copyright @ONLY)

# changelog.gz: one entry, for this version. Compressed as Debian wants it, with gzip -9n (no
# name or time in the header), at build time.
configure_file(${PROJECT_SOURCE_DIR}/resources/debian/changelog.in
  ${TWK_PACKAGE_BUILD_DIR}/changelog @ONLY)
add_custom_command(OUTPUT ${TWK_PACKAGE_BUILD_DIR}/changelog.gz
  COMMAND ${TWK_GZIP} -9n --force --keep ${TWK_PACKAGE_BUILD_DIR}/changelog
  DEPENDS ${TWK_PACKAGE_BUILD_DIR}/changelog
  COMMENT "Compressing the changelog")

# Manual pages, from the roff sources in docs/man, naming the folders this build installs to.
# twk(1)'s method list is printed by the twk just built, from the table that drives twk --help.
# tarnwick(1)'s lists of link file kinds are printed from the table of kinds the program reads.
add_executable(manual_kinds ${PROJECT_SOURCE_DIR}/docs/man/manual_kinds.cpp)
target_link_libraries(manual_kinds PRIVATE tarnwick_core twk_warnings)
set_target_properties(manual_kinds PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TWK_MAN_BUILD_DIR})
set(twk_pages)
foreach(page tarnwick regsvr twk)
  set(twk_template ${PROJECT_SOURCE_DIR}/docs/man/${page}.1.in)
  set(twk_page ${TWK_MAN_BUILD_DIR}/${page}.1)
  set(twk_methods_from)
  set(twk_page_needs)
  if(page STREQUAL "twk")
    set(twk_methods_from -DTWK=$<TARGET_FILE:twk>)
    set(twk_page_needs twk)
  endif()
  if(page STREQUAL "tarnwick")
    set(twk_methods_from -DKINDS=$<TARGET_FILE:manual_kinds>)
    set(twk_page_needs manual_kinds)
  endif()
  add_custom_command(OUTPUT ${twk_page} ${twk_page}.gz
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${twk_template} -DOUTPUT=${twk_page}
            -DVERSION=${PROJECT_VERSION} -DDATE=${TWK_MANUAL_DATE} -DGZIP=${TWK_GZIP}
            -DPRIVATE_FOLDER=${TWK_PRIVATE_FOLDER} -DDATA_FOLDER=${TWK_DATA_FOLDER}
            ${twk_methods_from}
            -P ${PROJECT_SOURCE_DIR}/docs/man/page.cmake
    DEPENDS ${twk_template} ${PROJECT_SOURCE_DIR}/docs/man/page.cmake ${twk_page_needs}
    COMMENT "Writing the manual page ${page}(1)"
    VERBATIM)
  list(APPEND twk_pages ${twk_page}.gz)
endforeach()
add_custom_target(package_documents ALL DEPENDS ${TWK_PACKAGE_BUILD_DIR}/changelog.gz ${twk_pages})

install(FILES ${TWK_PACKAGE_BUILD_DIR}/copyright ${TWK_PACKAGE_BUILD_DIR}/changelog.gz
  DESTINATION ${TWK_DOC_DIR})
install(FILES ${twk_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/resources/completion/tarnwick
              ${PROJECT_SOURCE_DIR}/resources/completion/twk
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# cpack -G DEB in the build folder makes tarnwick_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnwick)
set(CPACK_PACKAGE_VENDOR "The Tarnwick developers")
set(CPACK_PACKAGE_CONTACT "${TWK_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Write Internet Shortcuts and RealPlayer play lists by hand")
set(CPACK_PACKAGE_INSTALL_DIRECTORY tarnwick)
# The package installs where the build is configured to (the presets: /usr), so that the folders
# its manual pages name are the folders it fills.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The private libraries are the package's own; dpkg-shlibdeps finds them here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${TWK_BIN_DIR})
# CPack gives a package maintainer scripts that run ldconfig whenever it holds a library in a
# folder of /usr/lib, taking /usr/lib/tarnwick for a folder of the loader's. It is not: the
# libraries there are found through their $ORIGIN run paths, so the package needs no scripts.
# Naming a postinst and a postrm of our own keeps CPack from writing its; as these files do not
# exist, CPack adds none at all (and says so in its log, "missing file").
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${TWK_PACKAGE_BUILD_DIR}/no-maintainer-scripts/postinst
  ${TWK_PACKAGE_BUILD_DIR}/no-maintainer-scripts/postrm)
# Qt's SQLite driver is a plugin, loaded when a Firefox places.sqlite is read: no library the
# program links names it, so the shared-library dependencies cannot find it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
# Arial's metric twin, for the windows' Arial labels; Qt's Wayland platform plugin; Qt's own
# dialogs and buttons in the user's language, beside the program's translations; xdg-open, which
# Open Link hands links to.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "fonts-liberation2, qt6-wayland, qt6-translations-l10n, xdg-utils")
# Lines of at most 80 columns; an empty line separates paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
Tarnwick is a small desktop tool for writing Internet link files by hand.
Type one link, pick its kind (HTTP, FTP, Telnet, Gopher, SSL HTTP or a
RealPlayer stream) and save it as an Internet Shortcut (.url), the link file
browsers and file managers open, or as a RealPlayer metafile (.ram). It also
builds RealPlayer play lists of up to six streams, and opens such files again
to edit them; file managers offer it for .url and .ram files.

The twk command writes the same link files from a shell or from a batch file
of many calls in one run, and regsvr registers the component library that
writes them for other programs to use.]])
include(CPack)
