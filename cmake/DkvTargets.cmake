# Source lists are globbed per folder: adding a file to a folder adds it to
# that folder's library. Files under a "main" subfolder hold program entry
# points and are not part of any library; files under a "services" subfolder
# are one program's host services (dkv_host_services below).
function(dkv_glob_library name)
  set(srcs)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    # No library may define a host service (see dkv_host_services).
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DARCHIVE=$<TARGET_FILE:${name}>
              -DDECLARATIONS=${CMAKE_SOURCE_DIR}/runtime/host_services.h
              -P ${CMAKE_SOURCE_DIR}/cmake/CheckNoHostServices.cmake
      VERBATIM)
  else()
    # Nothing built here yet: an interface target keeps the link lines valid.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
  endif()
endfunction()


# Links a program against libraries that call each other (the game and the
# runtime call into each other), resolving in one group.
function(dkv_link_group target)
  set(real)
  foreach(lib IN LISTS ARGN)
    get_target_property(kind ${lib} TYPE)
    if(kind STREQUAL "INTERFACE_LIBRARY")
      target_link_libraries(${target} PRIVATE ${lib})
    else()
      list(APPEND real ${lib})
    endif()
  endforeach()
  if(real)
    list(JOIN real "," joined)
    target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${joined}>")
  endif()
endfunction()

# Host services: every program that runs the game core links exactly one set
# of definitions of the entries in runtime/host_services.h. Each set lives in
# a "services" subfolder (harness/services, host/win32/services,
# tests/support/services), which no library globs, and becomes an object
# library: its objects go into the program whole, whatever the link order.
# A missing entry is then an undefined symbol and a second set a duplicate
# definition, both link errors. No other source defines a host service: the
# build of a library fails when its archive defines one.
function(dkv_host_services name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    message(FATAL_ERROR "no host-service definitions in ${dir}")
  endif()
  add_library(${name} OBJECT ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# Links a program that runs the game core: its one set of host services,
# then its libraries as one group.
function(dkv_link_program target services)
  target_link_libraries(${target} PRIVATE ${services})
  dkv_link_group(${target} ${ARGN})
endfunction()
