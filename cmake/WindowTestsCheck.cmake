# Fails when a test source outside tests/window/ opens a window. Only that folder's tests carry the
# ctest label `window`, by which the sanitized run gives them the options Mesa's driver runs under
# (scripts/test); a window test elsewhere would run with the leak check and hang there. A test opens
# a window through the virtual display, the window class or its fixture, SDL itself, or by running
# the executable under xvfb-run.
#   cmake -DTESTS_DIR=... -P WindowTestsCheck.cmake
file(GLOB_RECURSE sources RELATIVE ${TESTS_DIR} ${TESTS_DIR}/*.cpp ${TESTS_DIR}/*.h)
set(strays "")
foreach(source ${sources})
  if(source MATCHES "^(window|support)/")
    continue()
  endif()
  file(STRINGS ${TESTS_DIR}/${source} hits REGEX "XvfbDisplay|xvfb-run|GameWindow|WindowFixture|SDL_CreateWindow")
  if(hits)
    string(APPEND strays "\n  ${source}")
  endif()
endforeach()
if(strays)
  message(FATAL_ERROR "these tests open a window but are not in tests/window/, so they lack the "
                      "window label:${strays}")
endif()
