# Writes one manual page as it is installed: the template with the version, the date and the
# installed folders filled in (and, given TWK, the method list twk prints for its page; given
# KINDS, the lists of link file kinds the table of kinds gives).
#   cmake -DTEMPLATE=twk.1.in -DOUTPUT=twk.1 -DVERSION=4.0.0 -DDATE=2026-01-01
#         -DPRIVATE_FOLDER=/usr/lib/tarnwick -DDATA_FOLDER=/usr/share/tarnwick
#         [-DTWK=bin/twk] [-DKINDS=bin/manual_kinds] -P page.cmake
foreach(required TEMPLATE OUTPUT VERSION DATE PRIVATE_FOLDER DATA_FOLDER)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "page.cmake needs -D${required}=...")
  endif()
endforeach()

set(PROJECT_VERSION ${VERSION})
set(TWK_MANUAL_DATE ${DATE})
# A folder's dashes (lib/x86_64-linux-gnu) are dashes in roff, not hyphens.
string(REPLACE "-" "\\-" TWK_PRIVATE_FOLDER "${PRIVATE_FOLDER}")
string(REPLACE "-" "\\-" TWK_DATA_FOLDER "${DATA_FOLDER}")
if(DEFINED TWK)
  execute_process(COMMAND ${TWK} --manual-methods
    OUTPUT_VARIABLE TWK_METHODS OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT TWK_METHODS MATCHES "^\\.TP\n")
    message(FATAL_ERROR "${TWK} --manual-methods failed (${status}): ${TWK_METHODS}")
  endif()
endif()

if(DEFINED KINDS)
  execute_process(COMMAND ${KINDS}
    OUTPUT_VARIABLE kinds OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${KINDS} failed (${status}): ${kinds}")
  endif()
  string(REPLACE "\n" ";" kinds "${kinds}")
  foreach(line IN LISTS kinds)
    if(NOT line MATCHES "^(TWK_KINDS_[A-Z_]+)=(.+)$")
      message(FATAL_ERROR "${KINDS} printed an odd line: ${line}")
    endif()
    set(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  endforeach()
endif()

file(READ ${TEMPLATE} text)
string(REGEX MATCHALL "@[A-Z_]+@" placeholders "${text}")
foreach(placeholder IN LISTS placeholders)
  string(REPLACE "@" "" name ${placeholder})
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "${TEMPLATE}: nothing to fill in for ${placeholder}")
  endif()
endforeach()
string(CONFIGURE "${text}" text @ONLY)
file(WRITE ${OUTPUT} "${text}")
