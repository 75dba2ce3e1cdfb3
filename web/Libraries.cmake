# The browser version's libraries, built by scripts/web with emcc from Debian's source packages
# into BR_WEB_PREFIX, under the names the desktop's find_package calls give them.
if(NOT BR_WEB_PREFIX)
  message(FATAL_ERROR "the browser version is built by scripts/web (BR_WEB_PREFIX names the libraries)")
endif()

# Exceptions cross every library and the game: a loader error thrown in yaml-cpp reaches its catch.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

function(br_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARGV1}"
                        INTERFACE_LINK_LIBRARIES "${ARGV2}")
endfunction()
set(lib ${BR_WEB_PREFIX}/lib)
br_web_library(PkgConfig::BULLET ${BR_WEB_PREFIX}/include/bullet
               "${lib}/libBulletDynamics.a;${lib}/libBulletCollision.a;${lib}/libLinearMath.a")
br_web_library(SQLite::SQLite3 ${BR_WEB_PREFIX}/include ${lib}/libsqlite3.a)
br_web_library(yaml-cpp ${BR_WEB_PREFIX}/include ${lib}/libyaml-cpp.a)
br_web_library(SDL2::SDL2 ${BR_WEB_PREFIX}/include/SDL2 ${lib}/libSDL2.a)
br_web_library(OpenGL::GL "" "")
br_web_library(GTest::gtest ${BR_WEB_PREFIX}/include ${lib}/libgtest.a)
br_web_library(GTest::gtest_main "" "${lib}/libgtest_main.a;GTest::gtest")
# stb is Debian's headers alone; their implementation is compiled into the app (src/app/web).
set(STB_INCLUDE_DIR /usr/include/stb)

# Left out of the libraries: Recast and Detour linked in (the browser's navigation runs through
# the page's bridge instead), the command line and its component list (a page has none), and the
# browser's entry point, which makes the executable.
set(BR_WEB_EXCLUDE "(runtime/navigation/(NavMeshBaker|BakedNavMesh)\\.cpp|app/(CommandLine|ComponentCatalogue)\\.cpp|app/web/WebMain\\.cpp)")

# The desktop's GCC warning set, less its GCC-only option; clang's own findings are shown but do
# not stop the browser build (the desktop build is the one that holds warnings as errors).
list(REMOVE_ITEM BR_WARNINGS -Wshadow=local -Werror)
