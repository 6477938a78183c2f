# Where an install puts Tarnwick, from the folders it is configured with (GNUInstallDirs), so
# that a build configured as Debian's helpers configure one (prefix /usr, a multiarch
# CMAKE_INSTALL_LIBDIR) installs, finds and documents the same places:
#   TWK_PRIVATE_DIR  <libdir>/tarnwick: the program, its libraries and tools side by side, where
#                    the $ORIGIN run paths hold as they do in build/bin
#   TWK_DATA_DIR     <datadir>/tarnwick: what is the same on every architecture, the tips of the
#                    day and the translations
# each relative to the prefix, and as TWK_PRIVATE_FOLDER and TWK_DATA_FOLDER in full, for the
# manual pages. The program finds its data from its own folder (TWK_DATA_FROM_PRIVATE), so an
# install under another prefix finds it too.
include(GNUInstallDirs)

set(TWK_PRIVATE_DIR ${CMAKE_INSTALL_LIBDIR}/tarnwick)
set(TWK_DATA_DIR ${CMAKE_INSTALL_DATADIR}/tarnwick)
set(TWK_PRIVATE_FOLDER ${CMAKE_INSTALL_FULL_LIBDIR}/tarnwick)
set(TWK_DATA_FOLDER ${CMAKE_INSTALL_FULL_DATADIR}/tarnwick)
file(RELATIVE_PATH TWK_DATA_FROM_PRIVATE ${TWK_PRIVATE_FOLDER} ${TWK_DATA_FOLDER})
