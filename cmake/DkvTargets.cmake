# Source lists are globbed per folder: adding a file to a folder adds it to
# that folder's library. Files under a "main" subfolder hold program entry
# points and are not part of any library.
function(dkv_glob_library name)
  set(srcs)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  else()
    # Nothing built here yet: an interface target keeps the link lines valid.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
  endif()
endfunction()


# Links a program against libraries that call each other (the runtime calls
# the host services that the host library defines), resolving in one group.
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
