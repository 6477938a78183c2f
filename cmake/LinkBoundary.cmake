# twk_link_boundary(<static library> ALLOW <library>... [NAME <library>...])
#
# Holds <static library> to the libraries ALLOW names and what they stand on, by what it links
# (link_boundary.sh): its objects use no symbol, and its link interface brings no library, beyond
# them. The check is part of every build, and a crossing stops the build, each crossing symbol
# named with the library among NAME that defines it.
#
# Two programs do nothing but stand for the link: <library>_allowed, linked with the allowed
# libraries alone, and <library>_linked, linked with <library> and all its link interface brings.
# Both keep every library they are given (no --as-needed), so that a library in the interface
# counts even while nothing of it is used yet.
function(twk_link_boundary library)
  cmake_parse_arguments(B "" "" "ALLOW;NAME" ${ARGN})
  set(folder ${CMAKE_BINARY_DIR}/boundary)
  set(main ${folder}/main.cpp)
  file(CONFIGURE OUTPUT ${main} CONTENT "int main() { return 0; }\n")

  add_executable(${library}_allowed ${main})
  target_link_libraries(${library}_allowed PRIVATE ${B_ALLOW})
  add_executable(${library}_linked ${main})
  target_link_libraries(${library}_linked PRIVATE ${library})
  twk_link_probe(${library}_allowed)
  twk_link_probe(${library}_linked)

  set(names)
  foreach(name IN LISTS B_NAME)
    list(APPEND names --name $<TARGET_FILE:${name}>)
  endforeach()
  set(checker ${PROJECT_SOURCE_DIR}/cmake/link_boundary.sh)
  set(stamp ${folder}/${library}.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${checker} --reference $<TARGET_FILE:${library}_allowed>
            --program $<TARGET_FILE:${library}_linked> ${names} $<TARGET_FILE:${library}>
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${checker} ${library} ${library}_allowed ${library}_linked
    COMMENT "Checking that ${library} links ${B_ALLOW} alone"
    VERBATIM)
  add_custom_target(${library}_boundary ALL DEPENDS ${stamp})
  # For the tests that show the check catching a crossing.
  set_target_properties(${library}_boundary PROPERTIES
    TWK_BOUNDARY_CHECKER ${checker}
    TWK_BOUNDARY_NAMES "${names}")
endfunction()

# A program that stands for a link: it keeps every library it is linked with, lies in the build's
# boundary folder and finds the project's libraries in bin.
function(twk_link_probe probe)
  target_link_options(${probe} PRIVATE LINKER:--no-as-needed)
  set_target_properties(${probe} PROPERTIES
    AUTOMOC OFF
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/boundary
    INSTALL_RPATH "$ORIGIN/../bin")
endfunction()
