# Batches. Most of what a unit costs is parsing the headers it shares with
# its neighbours, so units are compiled by batches: one generated unit per
# batch (CMAKE_CURRENT_BINARY_DIR/lots/) that includes them by their path from
# the checkout or from the generated folder. A batch thus reads the same, and
# hits the compiler cache, in every checkout (CMake's own unity build names
# the files by absolute path).
#
# kc_lots(OUT PREFIX SIZE BYTES FILES...): groups FILES (absolute paths) into
# batches of at most SIZE units and BYTES bytes of source, folder by folder
# in the order given; sets OUT to the units to compile: the batches, and the
# files left alone (a batch of one, a file listed in KC_HORS_LOTS, a file
# that is not under the checkout or a generated folder). A generated file
# (absent at the first configuration) counts for BYTES / SIZE. With
# KC_LOTS_PAR_DOSSIER OFF, a batch may span folders.
option(KC_LOTS "Compile the libraries' units by batches" ON)
function(kc_lots out prefix taille octets)
  set(_unites)
  set(_dossier_lot "")
  set(_lot "")
  set(_membres)
  set(_poids 0)
  set(_numero 0)
  math(EXPR _poids_genere "${octets} / ${taille}")
  # Closes the batch in progress: a batch of one is compiled as it is.
  macro(_kc_fermer)
    list(LENGTH _membres _n)
    if(_n EQUAL 1)
      list(APPEND _unites ${_membres})
    elseif(_n GREATER 1)
      file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/lots/${prefix}_${_numero}.cpp CONTENT "${_lot}")
      list(APPEND _unites ${CMAKE_CURRENT_BINARY_DIR}/lots/${prefix}_${_numero}.cpp)
      # g++ takes the included units for headers and warns of their types
      # that hold an anonymous-namespace type, which is right in a unit.
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/lots/${prefix}_${_numero}.cpp PROPERTIES
          COMPILE_OPTIONS -Wno-subobject-linkage)
      endif()
      math(EXPR _numero "${_numero} + 1")
    endif()
    set(_lot "")
    set(_membres)
    set(_poids 0)
  endmacro()
  foreach(_f ${ARGN})
    set(_nom "")
    foreach(_racine ${CMAKE_BINARY_DIR}/generated ${CMAKE_SOURCE_DIR})
      string(FIND "${_f}" "${_racine}/" _pos)
      if(_pos EQUAL 0 AND _nom STREQUAL "")
        file(RELATIVE_PATH _nom ${_racine} ${_f})
      endif()
    endforeach()
    if(_nom STREQUAL "" OR _nom IN_LIST KC_HORS_LOTS OR NOT _f MATCHES "\\.cpp$")
      list(APPEND _unites ${_f})
      continue()
    endif()
    # A generated file always weighs the same, present or not, so that a
    # second configuration makes the same batches as the first.
    string(FIND "${_f}" "${CMAKE_BINARY_DIR}/" _genere)
    if(_genere EQUAL 0 OR NOT EXISTS ${_f})
      set(_octets ${_poids_genere})
    else()
      file(SIZE ${_f} _octets)
    endif()
    set(_dossier "")
    if(NOT DEFINED KC_LOTS_PAR_DOSSIER OR KC_LOTS_PAR_DOSSIER)
      get_filename_component(_dossier ${_nom} DIRECTORY)
    endif()
    list(LENGTH _membres _n)
    math(EXPR _apres "${_poids} + ${_octets}")
    if(NOT _dossier STREQUAL _dossier_lot OR _n EQUAL taille OR (_n GREATER 0 AND _apres GREATER octets))
      _kc_fermer()
      set(_dossier_lot "${_dossier}")
    endif()
    string(APPEND _lot "#include \"${_nom}\"\n")
    list(APPEND _membres ${_f})
    math(EXPR _poids "${_poids} + ${_octets}")
  endforeach()
  _kc_fermer()
  set(${out} ${_unites} PARENT_SCOPE)
endfunction()

# kc_lots_differes(TARGET): at the end of the current folder's CMakeLists.txt,
# once every source is added (generated ones included), compiles TARGET's
# .cpp sources by batches (kc_lots). A source with compile options or
# definitions of its own, or SKIP_UNITY_BUILD_INCLUSION, stays alone. A
# batched source stays in the target (HEADER_FILE_ONLY), so that what
# generates it still runs first.
set(KC_LOTS_TAILLE 16)
set(KC_LOTS_OCTETS 320000)
function(kc_lots_differes cible)
  if(KC_LOTS)
    # The arguments of a deferred call are read when it runs: the name is
    # written into the call now.
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_CURRENT_SOURCE_DIR}]] CALL kc_lots_cible [[${cible}]])")
  endif()
endfunction()
function(kc_lots_cible cible)
  get_target_property(_sources ${cible} SOURCES)
  get_target_property(_dossier ${cible} SOURCE_DIR)
  set(_candidats)
  foreach(_s ${_sources})
    if(NOT _s MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(_abs ${_s} ABSOLUTE BASE_DIR ${_dossier})
    get_source_file_property(_options ${_s} COMPILE_OPTIONS)
    get_source_file_property(_definitions ${_s} COMPILE_DEFINITIONS)
    get_source_file_property(_drapeaux ${_s} COMPILE_FLAGS)
    get_source_file_property(_seul ${_s} SKIP_UNITY_BUILD_INCLUSION)
    if(_options OR _definitions OR _drapeaux OR _seul)
      continue()
    endif()
    list(APPEND _candidats ${_abs})
  endforeach()
  list(SORT _candidats)
  kc_lots(_unites ${cible} ${KC_LOTS_TAILLE} ${KC_LOTS_OCTETS} ${_candidats})
  foreach(_c ${_candidats})
    if(NOT _c IN_LIST _unites)
      set_source_files_properties(${_c} PROPERTIES HEADER_FILE_ONLY ON)
    endif()
  endforeach()
  foreach(_u ${_unites})
    if(NOT _u IN_LIST _candidats)
      target_sources(${cible} PRIVATE ${_u})
    endif()
  endforeach()
endfunction()

# kc_library(NAME DIR [DEPS ...] [FOLDERS SUB ...]): one static library from the
# .cpp files of DIR (not its subfolders), and of each listed subfolder of DIR,
# linked publicly to DEPS. Headers are included from the project root
# ("core/base/Guid.h"); generated headers from build/generated.
function(kc_library name dir)
  cmake_parse_arguments(PARSE_ARGV 2 _kc "" "" "FOLDERS")
  set(_src)
  set(_idl)
  set(_blocs)
  foreach(_d "" ${_kc_FOLDERS})
    set(_p ${CMAKE_SOURCE_DIR}/${dir})
    if(_d)
      set(_p ${_p}/${_d})
    endif()
    file(GLOB _s CONFIGURE_DEPENDS ${_p}/*.cpp)
    file(GLOB _i CONFIGURE_DEPENDS ${_p}/*.idl)
    file(GLOB _b CONFIGURE_DEPENDS ${_p}/*.blocs)
    list(APPEND _src ${_s})
    list(APPEND _idl ${_i})
    list(APPEND _blocs ${_b})
  endforeach()
  if(_idl AND NOT _src)
    message(FATAL_ERROR "${dir}: interface sources need at least one .cpp file in the library")
  endif()
  kc_library_from_sources(${name} "${_src}" ${_kc_UNPARSED_ARGUMENTS})
  if(_idl)
    kc_generate_interfaces(${name} ${_idl})
  endif()
  if(_blocs)
    kc_generate_blocs(${name} ${_blocs})
  endif()
endfunction()

# kc_generate_blocs(TARGET SOURCE.blocs...): runs the parameter-block
# generator (codegen/kcblocs.py) at build time; DIR/NAME.blocs gives
# ${CMAKE_BINARY_DIR}/generated/DIR/NAME_blocs.h (included as
# "DIR/NAME_blocs.h") and NAME_blocs.cpp, compiled into TARGET.
function(kc_generate_blocs target)
  foreach(_src ${ARGN})
    get_filename_component(_abs ${_src} ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
    file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_abs})
    get_filename_component(_dir ${_rel} DIRECTORY)
    get_filename_component(_stem ${_rel} NAME_WE)
    set(_out ${CMAKE_BINARY_DIR}/generated/${_dir}/${_stem}_blocs)
    add_custom_command(
      OUTPUT ${_out}.h ${_out}.cpp
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/codegen/kcblocs.py ${_abs}
              --header ${_out}.h --source ${_out}.cpp --include ${_dir}/${_stem}_blocs.h
      DEPENDS ${_abs} ${KC_CODEGEN_SOURCES}
      COMMENT "Generating the parameter blocks of ${_rel}"
      VERBATIM)
    target_sources(${target} PRIVATE ${_out}.cpp ${_out}.h)
  endforeach()
endfunction()

# kc_generate_interfaces(TARGET [PRIVATE] SOURCE.idl...): runs the interface
# generator (codegen/kcidl.py) on each source at build time; DIR/NAME.idl
# gives ${CMAKE_BINARY_DIR}/generated/DIR/NAME_idl.h (included as
# "DIR/NAME_idl.h") and NAME_idl.cpp, compiled into TARGET. With PRIVATE the
# files go to a folder of TARGET's own (for a program that compiles sources
# already generated for another target). Editing the generator, the source
# or a source it imports regenerates (the generator writes the depfile).
file(GLOB KC_CODEGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/codegen/*.py)
function(kc_generate_interfaces target)
  set(_racine ${CMAKE_BINARY_DIR}/generated)
  set(_sources ${ARGN})
  if(ARGV1 STREQUAL "PRIVATE")
    list(REMOVE_AT _sources 0)
    set(_racine ${CMAKE_CURRENT_BINARY_DIR}/generated-${target})
    target_include_directories(${target} BEFORE PRIVATE ${_racine})
  endif()
  foreach(_idl ${_sources})
    get_filename_component(_abs ${_idl} ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
    file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_abs})
    get_filename_component(_dir ${_rel} DIRECTORY)
    get_filename_component(_stem ${_rel} NAME_WE)
    set(_out ${_racine}/${_dir}/${_stem}_idl)
    add_custom_command(
      OUTPUT ${_out}.h ${_out}.cpp
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/codegen/kcidl.py ${_abs}
              --header ${_out}.h --source ${_out}.cpp --include ${_dir}/${_stem}_idl.h
              --depfile ${_out}.d
      DEPENDS ${_abs} ${KC_CODEGEN_SOURCES}
      DEPFILE ${_out}.d
      COMMENT "Generating the interfaces of ${_rel}"
      VERBATIM)
    target_sources(${target} PRIVATE ${_out}.cpp ${_out}.h)
  endforeach()
endfunction()

function(kc_library_from_sources name sources)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${ARGN})
    if(name IN_LIST KC_BIBLIOTHEQUES_OPTIMISEES)
      target_compile_options(${name} PRIVATE -O1)
    endif()
    kc_lots_differes(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# The folders the tests, fuzz targets and benchmarks read and write
# (tests/commun/CheminsEssai.h): the only unit whose text names this
# checkout's folders, so that every other unit hits the compiler cache from a
# clone in another folder.
configure_file(${CMAKE_SOURCE_DIR}/tests/commun/CheminsEssai.cpp.in
  ${CMAKE_BINARY_DIR}/generated/essais/CheminsEssai.cpp @ONLY)
add_library(kc_chemins_essai STATIC ${CMAKE_BINARY_DIR}/generated/essais/CheminsEssai.cpp)
target_include_directories(kc_chemins_essai PUBLIC ${CMAKE_SOURCE_DIR})

# What every test program shares from tests/commun (environment guard,
# temporary folder, dropping privileges): compiled once, its objects linked
# into each program.
if(KC_TESTS)
  file(GLOB _kc_essais_commun CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/commun/*.cpp)
  add_library(kc_essais_commun OBJECT ${_kc_essais_commun})
  target_include_directories(kc_essais_commun PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(kc_essais_commun PRIVATE ${KC_OPTIONS_ESSAIS})
  if(KC_FUZZ)
    target_compile_options(kc_essais_commun PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
endif()

# kc_test_program(NAME DIR [DEPS ...] [TIMEOUT SECONDS] [PARTS N] [UI]): one
# GoogleTest program from the .cpp files of tests/DIR and its subfolders and
# of tests/commun, registered with CTest as N parts (GoogleTest's shards, 2
# unless given), or one test per GoogleTest test with KC_ESSAIS_PAR_TEST
# (each test's timeout 300 s unless given); LOT_OCTETS: the bytes of source
# of a batch of its units (300 kB unless given). With UI, a program of the
# windows' tests: only the test_*.cpp files of tests/DIR, with the main of
# the UI kit (kc_essais_ui, tests/ui/commun/EssaisUi.cmake) instead of
# GoogleTest's, and the third-party leaks at exit suppressed by name
# (tests/ui/lsan.supp, when present).
function(kc_test_program name dir)
  cmake_parse_arguments(PARSE_ARGV 2 _kt "UI" "TIMEOUT;PARTS;LOT_OCTETS" "")
  if(NOT _kt_LOT_OCTETS)
    set(_kt_LOT_OCTETS 300000)
  endif()
  if(NOT _kt_TIMEOUT)
    set(_kt_TIMEOUT 300)
  endif()
  if(NOT _kt_PARTS)
    set(_kt_PARTS 2)
  endif()
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  # A subfolder with a program of its own (KC_ESSAIS_DOSSIERS_PROPRES,
  # tests/CMakeLists.txt) is left to that program.
  foreach(_propre ${KC_ESSAIS_DOSSIERS_PROPRES})
    if(NOT _propre STREQUAL dir)
      list(FILTER _src EXCLUDE REGEX "/tests/${_propre}/")
    endif()
  endforeach()
  # The model's table fixtures come from their library (kc_essais_modele).
  list(FILTER _src EXCLUDE REGEX "/tests/model/[^/]*Essai\\.cpp$")
  # The main: GoogleTest's, or the UI kit's (an object library linked
  # directly: its objects join the program, its usage requirements too).
  set(_principal GTest::gtest_main)
  if(_kt_UI)
    list(FILTER _src INCLUDE REGEX "/test_[^/]*\\.cpp$")
    set(_principal kc_essais_ui)
  endif()
  if(NOT _src)
    return()
  endif()
  # Test units are compiled by batches of up to sixteen units and 300 kB of
  # source (LOT_OCTETS where a program's units cost more to compile: each
  # batch stays under about 25 s of CPU in the sanitizer build), across the
  # program's folders: each test file keeps its names in a namespace of its
  # own; a unit listed in KC_ESSAIS_HORS_LOTS (tests/CMakeLists.txt) is
  # compiled alone.
  set(KC_HORS_LOTS ${KC_ESSAIS_HORS_LOTS})
  set(KC_LOTS_PAR_DOSSIER OFF)
  kc_lots(_unites ${name} 16 ${_kt_LOT_OCTETS} ${_src})
  # Every test program shares tests/commun, compiled once (kc_essais_commun).
  add_executable(${name} ${_unites} $<TARGET_OBJECTS:kc_essais_commun>)
  file(GLOB_RECURSE _idl CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.idl)
  if(_idl)
    kc_generate_interfaces(${name} ${_idl})
    target_include_directories(${name} PRIVATE ${CMAKE_BINARY_DIR}/generated)
  endif()
  target_link_libraries(${name} PRIVATE ${_kt_UNPARSED_ARGUMENTS} kc_essais_modele GTest::gmock ${_principal})
  # The test framework's header and the standard headers every test uses are
  # compiled once per program, when there is no compiler cache
  # (cmake/KcCompilation.cmake).
  if(KC_ENTETE_PRECOMPILEE_ESSAIS)
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <string> <vector> <memory> <filesystem>)
  endif()
  target_compile_options(${name} PRIVATE ${KC_OPTIONS_ESSAIS})
  # The fuzzers' coverage instrumentation (scripts/fuzz) is for the libraries
  # they fuzz; the test programs' own units do without it (a fifth of their
  # cost under the sanitizers).
  if(KC_FUZZ)
    target_compile_options(${name} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
  # A program that is not position-independent has no relocations to apply
  # at each start (of a part, or of a test with KC_ESSAIS_PAR_TEST).
  target_link_options(${name} PRIVATE -no-pie)
  # g++ 12 reports out-of-bounds copies and overflows inside std::string's operator+ when
  # the string headers come precompiled (a false positive of its array-bounds
  # and overflow analyses on inlined library code); the test programs do not take them.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
  endif()
  # The folders the tests read and write (tests/commun/CheminsEssai.h).
  target_link_libraries(${name} PRIVATE kc_chemins_essai)
  # The special folders of the programs under test stay in the build folder.
  set(_env "KC_DOSSIERS_DONNEES=${CMAKE_BINARY_DIR}/essais-dossiers")
  if(_kt_UI AND EXISTS ${CMAKE_SOURCE_DIR}/tests/ui/lsan.supp)
    list(APPEND _env "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/ui/lsan.supp")
  endif()
  if(KC_ESSAIS_PAR_TEST)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${_kt_TIMEOUT} ENVIRONMENT "${_env}")
    return()
  endif()
  # A process per part, not per test: under the sanitizers a process's start
  # and LeakSanitizer's scan at its exit cost a tenth to a third of a second,
  # more than most tests. GoogleTest deals the program's tests out to the
  # parts in turn; a part reports only its failures (and the summary).
  math(EXPR _dernier "${_kt_PARTS} - 1")
  foreach(_i RANGE ${_dernier})
    add_test(NAME ${name}.${_i} COMMAND ${name} --gtest_brief=1)
    # The longest tests after the interoperability case and the hostile
    # requests (COST 200 and 30): started before the shorter ones, so that a
    # parallel run does not end on one of them alone.
    set_tests_properties(${name}.${_i} PROPERTIES TIMEOUT 1200 COST 25
      ENVIRONMENT "${_env};GTEST_TOTAL_SHARDS=${_kt_PARTS};GTEST_SHARD_INDEX=${_i}")
  endforeach()
endfunction()

# kc_generate_service_web(TARGET SOURCE.soap): runs the web-service generator
# (codegen/kcsoap.py) at build time; DIR/NAME.soap gives
# ${CMAKE_BINARY_DIR}/generated/DIR/NAME_soap.h (the shared types, included as
# "DIR/NAME_soap.h") and NAME_soap.cpp, for each interface NAME_<Port>_soap.h
# (its class, included as "DIR/NAME_<Port>_soap.h") and NAME_<Port>_soap.cpp,
# all compiled into TARGET, the description NAME.json, and from it
# NAME_documents.cpp (the WSDL document and the pages) compiled into TARGET.
# The ports are read from the source when configuring: editing the source
# configures again, so that an interface added or removed is built.
function(kc_generate_service_web target src)
  get_filename_component(_abs ${src} ABSOLUTE BASE_DIR ${CMAKE_SOURCE_DIR})
  file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_abs})
  get_filename_component(_dir ${_rel} DIRECTORY)
  get_filename_component(_stem ${_rel} NAME_WE)
  set(_out ${CMAKE_BINARY_DIR}/generated/${_dir}/${_stem})
  # DIR/NAME.interfaces, when present, is the golden table of the interfaces
  # and their operation counts: a source that differs fails the build.
  set(_table ${CMAKE_SOURCE_DIR}/${_dir}/${_stem}.interfaces)
  set(_option_table)
  if(EXISTS ${_table})
    set(_option_table --table ${_table})
  else()
    set(_table)
  endif()
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/codegen/kcsoap.py ${_abs} --ports ${_option_table}
    OUTPUT_VARIABLE _ports ERROR_VARIABLE _erreur RESULT_VARIABLE _code OUTPUT_STRIP_TRAILING_WHITESPACE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_abs} ${_table} ${CMAKE_SOURCE_DIR}/codegen/kcsoap.py)
  if(NOT _code EQUAL 0)
    message(FATAL_ERROR "${_rel}: ${_erreur}")
  endif()
  string(REPLACE "\n" ";" _ports "${_ports}")
  set(_unites)
  foreach(_port IN LISTS _ports)
    list(APPEND _unites ${_out}_${_port}_soap.h ${_out}_${_port}_soap.cpp)
  endforeach()
  add_custom_command(
    OUTPUT ${_out}_soap.h ${_out}_soap.cpp ${_unites} ${_out}.json
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/codegen/kcsoap.py ${_abs}
            --header ${_out}_soap.h --source ${_out}_soap.cpp --include ${_dir}/${_stem}_soap.h
            --description ${_out}.json ${_option_table}
    DEPENDS ${_abs} ${_table} ${KC_CODEGEN_SOURCES}
    COMMENT "Generating the web service of ${_rel}"
    VERBATIM)
  # The WSDL document and the pages, embedded (codegen/kcwsdl.py).
  add_custom_command(
    OUTPUT ${_out}_documents.cpp
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/codegen/kcwsdl.py ${_out}.json --source ${_out}_documents.cpp
    DEPENDS ${_out}.json ${KC_CODEGEN_SOURCES}
    COMMENT "Generating the web documents of ${_rel}"
    VERBATIM)
  target_sources(${target} PRIVATE ${_out}_soap.cpp ${_out}_soap.h ${_unites} ${_out}_documents.cpp)
endfunction()
