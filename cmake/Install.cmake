# Installing Tarnwick the way Linux desktop software is installed, and packaging it as a .deb.
#
# Everything that must sit side by side (the program, the component library it finds beside
# itself, the platform library, the tools and tod.dat) goes into one private folder,
# <libdir>/tarnwick, where the $ORIGIN run paths hold as they do in build/bin. The commands a
# user types are symbolic links to it in <bindir>; the program finds its folder through
# /proc/self/exe, which names the real file, not the link.
include(GNUInstallDirs)

set(TWK_PRIVATE_DIR ${CMAKE_INSTALL_LIBDIR}/tarnwick)

install(TARGETS tarnwick twk regsvr TWK_DLL twkplatform
  RUNTIME DESTINATION ${TWK_PRIVATE_DIR}
  LIBRARY DESTINATION ${TWK_PRIVATE_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/tod.dat DESTINATION ${TWK_PRIVATE_DIR})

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

# cpack -G DEB in the build folder makes tarnwick_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnwick)
set(CPACK_PACKAGE_VENDOR "The Tarnwick developers")
set(CPACK_PACKAGE_CONTACT "The Tarnwick developers <tarnwick@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Write Internet Shortcuts and RealPlayer play lists by hand")
set(CPACK_PACKAGE_INSTALL_DIRECTORY tarnwick)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The private libraries are the package's own; dpkg-shlibdeps finds them here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${TWK_BIN_DIR})
# Arial's metric twin, for the windows' Arial labels; Qt's Wayland platform plugin.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Tarnwick writes one link at a time as an Internet Shortcut (.url) or a RealPlayer metafile (.ram), builds RealPlayer play lists of up to six streams and opens such files again. The twk command writes link files from a shell or a batch file.")
include(CPack)
