# Fails when a platform header names a type the runtime declares: game code reads src/platform
# alone as its contract, and the runtime gets in only through platform/RuntimeAccess.h (its friend
# and the opaque handles of engine-side state), the one header left out of the check.
#   cmake -DSOURCE_DIR=... -P PlatformFace.cmake
file(GLOB_RECURSE runtime_files ${SOURCE_DIR}/src/runtime/*.h ${SOURCE_DIR}/src/runtime/*.cpp)
set(runtime_names "")
foreach(f ${runtime_files})
  file(STRINGS ${f} lines REGEX "^(class|struct|enum class|enum) +[A-Za-z_][A-Za-z0-9_]*( +final)? *[:{]")
  foreach(line ${lines})
    string(REGEX MATCH "(class|struct|enum class|enum) +([A-Za-z_][A-Za-z0-9_]*)" _ "${line}")
    list(APPEND runtime_names ${CMAKE_MATCH_2})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES runtime_names)
list(REMOVE_ITEM runtime_names RuntimeAccess)  # the door: declared by the platform, defined by the runtime
if(runtime_names STREQUAL "")
  message(FATAL_ERROR "found no type declared in ${SOURCE_DIR}/src/runtime: the check looks in the wrong place")
endif()
file(GLOB_RECURSE platform_headers ${SOURCE_DIR}/src/platform/*.h)
set(found "")
foreach(h ${platform_headers})
  get_filename_component(base ${h} NAME)
  if(base STREQUAL "RuntimeAccess.h")
    continue()
  endif()
  file(READ ${h} text)
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")  # comments may name data kinds
  string(REGEX REPLACE "#include[^\n]*" "" text "${text}")  # a file name is not a type name
  foreach(name ${runtime_names})
    if(text MATCHES "(^|[^A-Za-z0-9_])${name}([^A-Za-z0-9_]|$)")
      list(APPEND found "${base}: ${name}")
    endif()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n  " report)
  message(FATAL_ERROR "platform headers name runtime types:\n  ${report}")
endif()
