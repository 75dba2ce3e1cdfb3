cmake_minimum_required(VERSION 3.25)
# Fails when a platform header brings in the full registry (platform/Registry.h: the field codecs,
# the type builder's body, REGISTER_COMPONENT), itself or through another platform header, where the
# forward header would do: every game file that includes it would compile the registry too. A
# header declares its registered types and field codecs with platform/RegistryFwd.h; the .cpp that
# registers, or holds a codec's body, includes the full one.
#   cmake -DSOURCE_DIR=... -P PlatformRegistry.cmake

# The headers that must, each with its reason: their inline code is the registry at work.
set(needs_registry
    AssetKinds.h  # Read<T> reads an entry's value with the field codec of T, in the asset readers
)

file(GLOB platform_headers RELATIVE ${SOURCE_DIR}/src/platform ${SOURCE_DIR}/src/platform/*.h)
if(NOT "Registry.h" IN_LIST platform_headers)
  message(FATAL_ERROR "no platform/Registry.h in ${SOURCE_DIR}/src/platform: the check looks in the wrong place")
endif()
foreach(h ${platform_headers})
  file(STRINGS ${SOURCE_DIR}/src/platform/${h} lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"platform/[^\"]+\"")
  set(includes_${h} "")
  foreach(line ${lines})
    string(REGEX MATCH "platform/([^\"]+)\"" _ "${line}")
    list(APPEND includes_${h} ${CMAKE_MATCH_1})
  endforeach()
endforeach()

# For each header, the chain of platform includes by which it reaches Registry.h (breadth first, so
# the shortest), or nothing.
set(problems "")
foreach(h ${platform_headers})
  if(h STREQUAL "Registry.h")
    continue()
  endif()
  set(queue ${h})
  set(seen ${h})
  set(via_${h} ${h})
  set(chain "")
  while(queue AND NOT chain)
    list(POP_FRONT queue current)
    foreach(next ${includes_${current}})
      if(next IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${next})
      set(via_${next} ${via_${current}} ${next})
      if(next STREQUAL "Registry.h")
        set(chain ${via_${next}})
        break()
      endif()
      list(APPEND queue ${next})
    endforeach()
  endwhile()
  foreach(s ${seen})
    unset(via_${s})
  endforeach()
  if(chain AND NOT h IN_LIST needs_registry)
    list(JOIN chain " -> " shown)
    list(APPEND problems "${shown}")
  elseif(NOT chain AND h IN_LIST needs_registry)
    list(APPEND problems "${h} no longer includes platform/Registry.h: take it off this check's list")
  endif()
endforeach()
if(problems)
  list(JOIN problems "\n  " report)
  message(FATAL_ERROR "platform headers that bring in the full registry:\n  ${report}\n"
                      "A header declares with platform/RegistryFwd.h; the .cpp that needs the registry includes it.")
endif()
