# Installing Tarnwick the way Linux desktop software is installed (debian/ packages it).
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
# Beside the program: the manual pages and the shell's completion, each made from the project's
# own version, folders and tables, so that none can tell another story than the program. They
# are installed as they are; a distribution's package compresses the pages (debian/ has
# debhelper do it).
set(TWK_MAN_BUILD_DIR ${CMAKE_BINARY_DIR}/man)

# The Debian changelog's newest entry is the release: its version must be the project's, and
# its date is the date the manual pages carry, unless SOURCE_DATE_EPOCH names another (as
# dpkg-buildpackage does, from the same entry). So two builds of one tree write the same pages.
set(twk_changelog ${PROJECT_SOURCE_DIR}/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${twk_changelog})
file(STRINGS ${twk_changelog} twk_release LIMIT_COUNT 1)
if(NOT twk_release MATCHES "^tarnwick \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "debian/changelog's newest entry (${twk_release}) is not for version "
                      "${PROJECT_VERSION}, the project's")
endif()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  string(TIMESTAMP TWK_MANUAL_DATE "%Y-%m-%d" UTC)
else()
  file(STRINGS ${twk_changelog} twk_signed REGEX "^ -- .*  " LIMIT_COUNT 1)
  set(twk_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  if(NOT twk_signed MATCHES ", ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "debian/changelog's newest entry has no date a trailer line gives: "
                        "${twk_signed}")
  endif()
  list(FIND twk_months ${CMAKE_MATCH_2} twk_month)
  math(EXPR twk_month "${twk_month} + 1")
  string(LENGTH "${CMAKE_MATCH_1}" twk_day_digits)
  set(twk_day ${CMAKE_MATCH_1})
  if(twk_day_digits EQUAL 1)
    set(twk_day 0${twk_day})
  endif()
  if(twk_month LESS 10)
    set(twk_month 0${twk_month})
  endif()
  set(TWK_MANUAL_DATE ${CMAKE_MATCH_3}-${twk_month}-${twk_day})
endif()

# The program's notice must be LICENSE's and debian/copyright's, and the licence terms the
# same in both: a notice changed in one place only stops the configuration.
set(TWK_NOTICE "Copyright (C) ${TWK_COPYRIGHT_YEARS} ${TWK_COPYRIGHT_HOLDER}")
file(READ ${PROJECT_SOURCE_DIR}/LICENSE twk_license)
file(READ ${PROJECT_SOURCE_DIR}/debian/copyright twk_copyright)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE
  ${PROJECT_SOURCE_DIR}/debian/copyright)
string(FIND "${twk_license}" "\n${TWK_NOTICE}\n" twk_notice_at)
if(twk_notice_at EQUAL -1)
  message(FATAL_ERROR "LICENSE should hold the program's notice \"${TWK_NOTICE}\" on a line "
                      "of its own (TWK_COPYRIGHT_YEARS, TWK_COPYRIGHT_HOLDER)")
endif()
string(FIND "${twk_copyright}" "\nCopyright: ${TWK_COPYRIGHT_YEARS} ${TWK_COPYRIGHT_HOLDER}\n"
  twk_holder_at)
if(twk_holder_at EQUAL -1)
  message(FATAL_ERROR "debian/copyright should name \"${TWK_COPYRIGHT_YEARS} "
                      "${TWK_COPYRIGHT_HOLDER}\" in its Copyright field, as the program does")
endif()
# The terms: LICENSE's text after the notice, as a field holds it in debian/copyright (each line
# one space in, an empty line a lone full stop).
string(LENGTH "\n${TWK_NOTICE}\n" twk_notice_length)
math(EXPR twk_terms_at "${twk_notice_at} + ${twk_notice_length}")
string(SUBSTRING "${twk_license}" ${twk_terms_at} -1 twk_terms)
string(STRIP "${twk_terms}" twk_terms)
string(REPLACE "\n\n" "\n.\n" twk_terms "${twk_terms}")
string(REPLACE "\n" "\n " twk_terms " ${twk_terms}")
string(FIND "${twk_copyright}" "\nLicense: Expat\n${twk_terms}\n" twk_terms_at)
if(twk_terms_at EQUAL -1)
  message(FATAL_ERROR "debian/copyright's License: Expat paragraph is not LICENSE's terms")
endif()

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
  add_custom_command(OUTPUT ${twk_page}
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${twk_template} -DOUTPUT=${twk_page}
            -DVERSION=${PROJECT_VERSION} -DDATE=${TWK_MANUAL_DATE}
            -DPRIVATE_FOLDER=${TWK_PRIVATE_FOLDER} -DDATA_FOLDER=${TWK_DATA_FOLDER}
            ${twk_methods_from}
            -P ${PROJECT_SOURCE_DIR}/docs/man/page.cmake
    DEPENDS ${twk_template} ${PROJECT_SOURCE_DIR}/docs/man/page.cmake ${twk_page_needs}
    COMMENT "Writing the manual page ${page}(1)"
    VERBATIM)
  list(APPEND twk_pages ${twk_page})
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${twk_pages})

install(FILES ${twk_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/resources/completion/tarnwick
              ${PROJECT_SOURCE_DIR}/resources/completion/twk
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
