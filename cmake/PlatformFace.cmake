# Fails when a platform header names a type the runtime declares: game code reads src/platform
# alone as its contract, and the runtime gets in only through platform/RuntimeAccess.h (its friend
# and the opaque handles of engine-side state), the one header left out of the check.
#   cmake -DSOURCE_DIR=... -P PlatformFace.cmake

set(ws "[ \t\r\n]")
set(id "[A-Za-z_][A-Za-z0-9_]*")
# A type's definition wherever it stands: at the top, indented in a class, a namespace or a
# function, broken over lines before its bases, out of line (`struct Host::Services {`), with an
# alignment or attributes. Forward declarations and specialisations (`struct FieldCodec<X> {`)
# define no name of their own.
set(definition
    "(^|[^A-Za-z0-9_])(class|struct|union|enum)${ws}+((alignas${ws}*\\([^)]*\\)|\\[\\[[^]]*\\]\\])${ws}*)*(${id}${ws}*::${ws}*)*${id}(${ws}+final)?${ws}*(:[^:]|{)")

# The names of the types that `files` define, into `out`.
function(defined_types out)
  set(names "")
  foreach(f ${ARGN})
    file(READ ${f} text)
    string(REGEX REPLACE "//[^\n]*" "" text "${text}")  # comments may say "a class Foo: ..."
    string(REGEX MATCHALL "${definition}" matches "${text}")
    foreach(m ${matches})
      string(REGEX REPLACE "(${ws}+final)?${ws}*(:[^:]|{)$" "" m "${m}")
      string(REGEX MATCH "${id}$" name "${m}")
      list(APPEND names ${name})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${out} ${names} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE runtime_files ${SOURCE_DIR}/src/runtime/*.h ${SOURCE_DIR}/src/runtime/*.cpp)
file(GLOB_RECURSE platform_headers ${SOURCE_DIR}/src/platform/*.h)
defined_types(runtime_names ${runtime_files})
if(runtime_names STREQUAL "")
  message(FATAL_ERROR "found no type declared in ${SOURCE_DIR}/src/runtime: the check looks in the wrong place")
endif()
list(REMOVE_ITEM runtime_names RuntimeAccess)  # the door: declared by the platform, defined by the runtime
# A name the platform defines itself is the platform's where its headers use it (a runtime class's
# nested `Kind` is not the platform's `DataNode::Kind`).
defined_types(platform_names ${platform_headers})
if(platform_names)
  list(REMOVE_ITEM runtime_names ${platform_names})
endif()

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
