# The rooms of src/: each folder one library, with its folder on its include
# path and a guard, a header forced into each of its sources. A room says
# what its headers declare, which libraries it goes without and (through
# target_link_libraries) which rooms it builds on; once every room is known,
# talmiro_write_guards() writes each guard: it poisons what every room the
# room does not build on declares, and what the libraries it goes without
# declare first. So an include of such a header stops the build even where a
# wrong include path finds it.

# What a library's headers declare first: a Qt module's export macro, defined
# before anything else, or a type of the library's own. Qt OpenGL builds on
# Qt Gui and goes with it.
set(TALMIRO_LIBRARY_MARKS_QtGui Q_GUI_EXPORT Q_OPENGL_EXPORT)
set(TALMIRO_LIBRARY_MARKS_QtWidgets Q_WIDGETS_EXPORT)
set(TALMIRO_LIBRARY_MARKS_GL GLenum GLuint GLint)
set(TALMIRO_LIBRARY_MARKS_EGL EGLDisplay)
set(TALMIRO_LIBRARY_MARKS_X xcb_connection_t XOpenDisplay)
set(TALMIRO_LIBRARY_MARKS_Wayland wl_display)

# talmiro_room(<target> [DECLARES <name>...] [WITHOUT <library>...] SOURCES <file>...)
# The room of the calling folder: a static library of the sources, its
# guard forced into each. DECLARES: names its headers declare, poisoned in
# every room that does not build on it (a room that every other builds on
# need not name any); WITHOUT: libraries of the list above whose headers are
# an error in it. Rooms are added from the bottom up.
function(talmiro_room target)
  cmake_parse_arguments(PARSE_ARGV 1 room "" "" "DECLARES;WITHOUT;SOURCES")
  if(room_UNPARSED_ARGUMENTS OR NOT room_SOURCES)
    message(FATAL_ERROR "talmiro_room(${target} ${ARGN}): expected "
                        "talmiro_room(<target> [DECLARES <name>...] [WITHOUT <library>...] "
                        "SOURCES <file>...)")
  endif()
  foreach(library IN LISTS room_WITHOUT)
    if(NOT DEFINED TALMIRO_LIBRARY_MARKS_${library})
      message(FATAL_ERROR "${target}: WITHOUT ${library}: no such library in cmake/Rooms.cmake")
    endif()
  endforeach()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(guard ${CMAKE_CURRENT_BINARY_DIR}/RoomGuard.h)
  add_library(${target} STATIC ${room_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE -include ${guard})
  set_target_properties(${target} PROPERTIES
    TALMIRO_GUARD ${guard} TALMIRO_FOLDER ${folder}
    TALMIRO_DECLARES "${room_DECLARES}" TALMIRO_WITHOUT "${room_WITHOUT}")
  set_property(GLOBAL APPEND PROPERTY TALMIRO_ROOMS ${target})
endfunction()

# The rooms target builds on: those it links, and theirs in turn.
function(talmiro_rooms_built_on target out)
  get_property(rooms GLOBAL PROPERTY TALMIRO_ROOMS)
  get_target_property(todo ${target} LINK_LIBRARIES)
  set(found "")
  while(todo)
    list(POP_FRONT todo next)
    if(next IN_LIST rooms AND NOT next IN_LIST found)
      list(APPEND found ${next})
      get_target_property(theirs ${next} INTERFACE_LINK_LIBRARIES)
      if(theirs)
        list(APPEND todo ${theirs})
      endif()
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The guard of a room, as text: what it builds on, then a poison line for
# each library it goes without and for each other room it does not build on.
function(talmiro_guard_text target out)
  get_property(rooms GLOBAL PROPERTY TALMIRO_ROOMS)
  get_target_property(folder ${target} TALMIRO_FOLDER)
  get_target_property(without ${target} TALMIRO_WITHOUT)
  if(NOT without)
    set(without "")
  endif()
  talmiro_rooms_built_on(${target} builtOn)
  list(FIND rooms ${target} rank)
  set(below "")
  set(poisons "")
  foreach(room IN LISTS rooms)
    get_target_property(roomFolder ${room} TALMIRO_FOLDER)
    get_target_property(declares ${room} TALMIRO_DECLARES)
    list(FIND rooms ${room} roomRank)
    if(room IN_LIST builtOn)
      if(roomRank GREATER rank)
        message(FATAL_ERROR "${folder} builds on ${roomFolder}, a room above it")
      endif()
      list(APPEND below ${roomFolder})
    elseif(NOT room STREQUAL target)
      if(NOT declares)
        message(FATAL_ERROR "${roomFolder} DECLARES nothing to keep ${folder} from it")
      endif()
      list(JOIN declares " " names)
      string(APPEND poisons "#pragma GCC poison ${names} // ${roomFolder}\n")
    endif()
  endforeach()
  set(libraries "")
  foreach(library IN LISTS without)
    list(JOIN TALMIRO_LIBRARY_MARKS_${library} " " names)
    string(APPEND libraries "#pragma GCC poison ${names} // ${library}\n")
  endforeach()
  if(below)
    list(JOIN below ", " below)
  else()
    set(below "no other room")
  endif()
  if(without)
    list(JOIN without ", " without)
    set(libraries "// Without ${without}: a header of theirs is an error here.\n${libraries}")
  endif()
  set(${out} "// The guard of ${folder} (written by cmake/Rooms.cmake), forced into every
// source of the room. A header of any other room, found through a wrong
// include path, stops the build at once: each line names what one room
// declares.
// It builds on ${below}.
#pragma once
${libraries}${poisons}" PARENT_SCOPE)
endfunction()

# Writes every room's guard; call once all rooms are added. A guard is
# rewritten only where it changes, so that a new configuration rebuilds
# nothing it need not.
function(talmiro_write_guards)
  get_property(rooms GLOBAL PROPERTY TALMIRO_ROOMS)
  foreach(room IN LISTS rooms)
    talmiro_guard_text(${room} text)
    get_target_property(guard ${room} TALMIRO_GUARD)
    file(CONFIGURE OUTPUT ${guard} CONTENT "${text}" @ONLY)
  endforeach()
endfunction()
