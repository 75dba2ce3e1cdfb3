cmake_minimum_required(VERSION 3.25)
# Fails when a C++ file of ours is not laid out as the repository's .clang-format says.
# The layout is clang-format 14's (Debian's clang-format package); without it the check is skipped.
#   cmake -DROOT=<repository> -P StyleFormat.cmake
include(${CMAKE_CURRENT_LIST_DIR}/StyleFiles.cmake)
br_style_files(${ROOT} files)

find_program(CLANG_FORMAT NAMES clang-format-14 clang-format)
set(version "")
if(CLANG_FORMAT)
  execute_process(COMMAND ${CLANG_FORMAT} --version OUTPUT_VARIABLE said ERROR_QUIET)
  if(said MATCHES "version ([0-9]+)")
    set(version ${CMAKE_MATCH_1})
  endif()
endif()
if(NOT version STREQUAL "14")
  # Another version lays some lines out differently; its verdict would not be ours.
  message("skipped: clang-format 14 is not installed (scripts/setup installs it)")
  return()
endif()

execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror --style=file ${files}
                WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE status ERROR_VARIABLE said OUTPUT_QUIET)
if(NOT status EQUAL 0)
  string(REGEX MATCHALL "[^\n]+: error: code should be clang-formatted" errors "${said}")
  set(offenders "")
  foreach(error ${errors})
    string(REGEX REPLACE ":[0-9]+:[0-9]+: error: .*" "" path "${error}")
    list(APPEND offenders ${path})
  endforeach()
  list(REMOVE_DUPLICATES offenders)
  if(NOT offenders)
    message(FATAL_ERROR "clang-format failed:\n${said}")
  endif()
  list(LENGTH offenders count)
  list(JOIN offenders " " listing)
  string(SUBSTRING "${said}" 0 1500 first)
  message(FATAL_ERROR "${count} file(s) are not laid out as .clang-format says; run\n"
                      "  clang-format -i ${listing}\n${first}")
endif()
list(LENGTH files count)
message(STATUS "${count} files follow .clang-format")
