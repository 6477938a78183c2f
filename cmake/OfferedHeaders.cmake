# twk_offer_headers(<interface target> FROM <source folder> <header>... [FROM <folder> ...])
#
# Gives <interface target> an include folder that offers the headers named, each at its path
# under its source folder, and none of their neighbours. The folder holds, for each, a header of
# one line that includes the real one by its relative path, as Qt's own include folders do: the
# code is not copied, the compiler's messages name the real file, and an include of a header
# that is not offered finds nothing. The folder lies in the build, one per target.
function(twk_offer_headers target)
  set(folder ${CMAKE_BINARY_DIR}/include/${target})
  set(offered)
  set(source_folder)
  foreach(argument IN LISTS ARGN)
    if(argument STREQUAL "FROM")
      set(source_folder "")
      continue()
    elseif(source_folder STREQUAL "")
      set(source_folder ${argument})
      continue()
    endif()
    set(forwarder ${folder}/${argument})
    cmake_path(GET forwarder PARENT_PATH forwarder_folder)
    file(RELATIVE_PATH real ${forwarder_folder} ${source_folder}/${argument})
    # Rewritten only when its line changes, so that a new configuration rebuilds nothing.
    file(CONFIGURE OUTPUT ${forwarder} CONTENT "#include \"${real}\"\n")
    list(APPEND offered ${forwarder})
    target_sources(${target} INTERFACE ${source_folder}/${argument})
  endforeach()
  # A header no longer offered goes from the folder too.
  file(GLOB_RECURSE present LIST_DIRECTORIES false ${folder}/*)
  foreach(file IN LISTS present)
    if(NOT file IN_LIST offered)
      file(REMOVE ${file})
    endif()
  endforeach()
  target_include_directories(${target} INTERFACE ${folder})
endfunction()
