# How the build compiles and links, beyond the flags of its type: the compiler
# cache, the linker, and what the test programs' units are spared.

# The compiler cache (ccache), when installed: an accelerator, never a
# requirement. Paths under the checkout are hashed relative to it and the
# working folder is not hashed, so that a clone in another folder reuses the
# objects of a build of the same sources in a build folder of the same name;
# -ffile-prefix-map makes the objects themselves (debug information,
# __FILE__) name files relative to the checkout, as their hash does.
option(KC_CACHE_COMPILATION "Compile through ccache when it is installed" ON)
find_program(KC_CCACHE ccache)
if(KC_CACHE_COMPILATION AND KC_CCACHE)
  set(_kc_cache /usr/bin/env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=true
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${KC_CCACHE})
  foreach(_lang C CXX)
    # A launcher given already (the cost recorder of scripts/cout-construction)
    # stays in front of the cache.
    set(CMAKE_${_lang}_COMPILER_LAUNCHER ${CMAKE_${_lang}_COMPILER_LAUNCHER} ${_kc_cache})
  endforeach()
  message(STATUS "Compiler cache: ${KC_CCACHE}")
endif()
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=)
# The test programs precompile the test framework's header only without the
# cache: the compile lines that use a precompiled header name it by its
# absolute path, which the cache cannot share between checkouts, and a
# cached unit costs less than a precompiled header saves.
if(KC_CACHE_COMPILATION AND KC_CCACHE)
  set(KC_ENTETE_PRECOMPILEE_ESSAIS OFF)
else()
  set(KC_ENTETE_PRECOMPILEE_ESSAIS ON)
endif()

# lld links the large test and fuzz programs several times faster than the
# default linker.
find_program(KC_LLD ld.lld)
if(KC_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# The test programs' own units carry less debug information than the
# libraries under test, which keep that of the build type. Under clang (the
# sanitizer build) none: a report still names every frame's function (from
# the symbol table) and the libraries' frames keep their lines, while line
# tables were a sixth to a third of a test unit's cost there (every
# sanitizer check carries a location). Under g++, line tables.
# Under the sanitizers, the test units' own code is checked by
# AddressSanitizer but not by UBSan, whose checks were a fifth of a test
# unit's cost: the libraries under test, where the behaviour lives, keep
# both, and every test program still runs under both runtimes.
# In CI's plain build (Controle), which compiles the benchmarks but never
# runs them, their units and the model fixtures they link are not optimised:
# every warning but the few that need the optimiser's flow analysis still
# stops the build, as in test code (compiled only under clang), and a
# benchmark unit costs about a third less.
if(CMAKE_BUILD_TYPE STREQUAL "Controle")
  set(KC_OPTIONS_ESSAIS -O0)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(KC_OPTIONS_ESSAIS -g0)
  if(KC_SANITIZE)
    list(APPEND KC_OPTIONS_ESSAIS -fno-sanitize=undefined)
  endif()
else()
  set(KC_OPTIONS_ESSAIS -g1)
endif()

# With g++, RelWithDebInfo (the users' build and scripts/serveur-demo's)
# keeps its debug information but not the tracking of each variable's
# location through the optimiser (var-tracking-assignments): stacks, lines,
# types and most variables stay readable in a debugger, some more variables
# show as optimised out, and a unit compiles in about four fifths of the time
# (the tracking was two thirds of what -g adds).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-fno-var-tracking-assignments>)
endif()

# Thin static libraries: an archive names the objects of its build folder
# instead of copying them: each object is stored once on disk.
foreach(_lang C CXX)
  set(CMAKE_${_lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${_lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()
