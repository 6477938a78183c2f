# twk_window_table(TABLE TEMPLATE HEADER): writes HEADER from TEMPLATE (WindowTable.h.in), its
# rows made from TABLE (windows.json). CMake runs again whenever either changes.
#
# A row's "open" says how the suites open the window: "main" (the program's main window, shown
# and active), "form" (the window's default instance; its class is the row's name, declared in
# the header of that name) or "help" (a help window of the component library: the help index,
# then its row "help_row", -1 for the index itself).
function(twk_window_table table_file template header)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table_file} ${template})
  file(READ ${table_file} table)
  string(JSON count LENGTH "${table}" windows)
  math(EXPR last "${count} - 1")
  set(TWK_WINDOW_INCLUDES "")
  set(TWK_WINDOW_ROWS "")
  foreach(i RANGE ${last})
    foreach(field name unit open reached)
      string(JSON ${field} GET "${table}" windows ${i} ${field})
    endforeach()
    if(NOT name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
      message(FATAL_ERROR "${table_file}: window ${i}: \"${name}\" is no class name")
    endif()
    set(help_row -1)
    if(open STREQUAL "main" OR open STREQUAL "form")
      string(APPEND TWK_WINDOW_INCLUDES "#include \"${name}.h\"\n")
      set(opening "WindowOpening::Form")
      if(open STREQUAL "main")
        set(opening "WindowOpening::Main")
      endif()
      set(show "&showDefaultInstance<${name}>")
    elseif(open STREQUAL "help")
      string(JSON help_row GET "${table}" windows ${i} help_row)
      set(opening "WindowOpening::Help")
      set(show "nullptr")
    else()
      message(FATAL_ERROR "${table_file}: ${name}: \"open\" is \"main\", \"form\" or \"help\", "
        "not \"${open}\"")
    endif()

    set(captions "")
    string(JSON languages LENGTH "${table}" windows ${i} caption)
    math(EXPR last_language "${languages} - 1")
    foreach(j RANGE ${last_language})
      string(JSON language MEMBER "${table}" windows ${i} caption ${j})
      string(JSON caption GET "${table}" windows ${i} caption ${language})
      string(APPEND captions "             {text(\"${language}\"), text(R\"twk(${caption})twk\")},\n")
    endforeach()

    set(tree "")
    string(JSON lines LENGTH "${table}" windows ${i} tree)
    math(EXPR last_line "${lines} - 1")
    foreach(j RANGE ${last_line})
      string(JSON line GET "${table}" windows ${i} tree ${j})
      string(APPEND tree "             text(R\"twk(${line})twk\"),\n")
    endforeach()

    string(APPEND TWK_WINDOW_ROWS
      "        {text(\"${name}\"),\n"
      "         text(\"${unit}\"),\n"
      "         ${opening},\n"
      "         ${show},\n"
      "         ${help_row},\n"
      "         text(R\"twk(${reached})twk\"),\n"
      "         {\n${captions}         },\n"
      "         {\n${tree}         }},\n")
  endforeach()
  configure_file(${template} ${header} @ONLY)
endfunction()
