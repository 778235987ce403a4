# Run after a library is archived (cmake -P, with NM, ARCHIVE and DECLARATIONS
# set): fails when the archive defines an entry of runtime/host_services.h.
# Host services belong to the object libraries of the "services" folders
# only; a definition in an archive would be linked or ignored depending on
# the link order.
file(READ ${DECLARATIONS} text)
string(REGEX MATCHALL "[ \t](host[A-Z][A-Za-z0-9]*)\\(" found "${text}")
set(names)
foreach(match IN LISTS found)
  string(REGEX REPLACE "[ \t(]" "" name "${match}")
  list(APPEND names ${name})
endforeach()
if(NOT names)
  message(FATAL_ERROR "no host services found in ${DECLARATIONS}")
endif()
execute_process(COMMAND ${NM} -C --defined-only ${ARCHIVE} OUTPUT_VARIABLE symbols RESULT_VARIABLE status ERROR_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${ARCHIVE}")
endif()
foreach(name IN LISTS names)
  if(symbols MATCHES "[ \t][TtWw] dkv::${name}\\(")
    message(FATAL_ERROR "${ARCHIVE} defines the host service dkv::${name}: host services belong in a services folder")
  endif()
endforeach()
