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
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# The folders the tests read and write, for the test programs' files that
# include essais/CheminsEssai.h.
configure_file(${CMAKE_SOURCE_DIR}/tests/commun/CheminsEssai.h.in ${CMAKE_BINARY_DIR}/generated/essais/CheminsEssai.h
  @ONLY)

# kc_test_program(NAME DIR [DEPS ...] [TIMEOUT SECONDS]): one GoogleTest
# program from the .cpp files of tests/DIR and its subfolders and of
# tests/commun, registered with CTest (each test's timeout 300 s unless given).
function(kc_test_program name dir)
  cmake_parse_arguments(PARSE_ARGV 2 _kt "" "TIMEOUT" "")
  if(NOT _kt_TIMEOUT)
    set(_kt_TIMEOUT 300)
  endif()
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  # The model's table fixtures come from their library (kc_essais_modele).
  list(FILTER _src EXCLUDE REGEX "/tests/model/[^/]*Essai\\.cpp$")
  if(NOT _src)
    return()
  endif()
  # Every test program shares tests/commun (environment guard, temporary folder).
  file(GLOB _commun CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/commun/*.cpp)
  # Test units are compiled by batches of eight, each batch one unit that
  # includes them (most of a test unit's cost is parsing the headers it
  # shares with its neighbours). A batch names its units by their path in
  # the checkout, so that its text, and its entry in the compiler cache, are
  # the same in every checkout. A unit that defines a name another unit of
  # its program also defines is compiled alone: KC_ESSAIS_HORS_LOTS
  # (tests/CMakeLists.txt).
  set(_unites)
  set(_lot "")
  set(_taille 0)
  set(_numero 0)
  foreach(_f ${_src})
    file(RELATIVE_PATH _r ${CMAKE_SOURCE_DIR} ${_f})
    if(_r IN_LIST KC_ESSAIS_HORS_LOTS)
      list(APPEND _unites ${_f})
      continue()
    endif()
    string(APPEND _lot "#include \"${_r}\"\n")
    math(EXPR _taille "${_taille} + 1")
    if(_taille EQUAL 8)
      file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/lots/${name}_${_numero}.cpp CONTENT "${_lot}")
      list(APPEND _unites ${CMAKE_CURRENT_BINARY_DIR}/lots/${name}_${_numero}.cpp)
      set(_lot "")
      set(_taille 0)
      math(EXPR _numero "${_numero} + 1")
    endif()
  endforeach()
  if(_taille GREATER 0)
    file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/lots/${name}_${_numero}.cpp CONTENT "${_lot}")
    list(APPEND _unites ${CMAKE_CURRENT_BINARY_DIR}/lots/${name}_${_numero}.cpp)
  endif()
  add_executable(${name} ${_unites} ${_commun})
  file(GLOB_RECURSE _idl CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.idl)
  if(_idl)
    kc_generate_interfaces(${name} ${_idl})
    target_include_directories(${name} PRIVATE ${CMAKE_BINARY_DIR}/generated)
  endif()
  target_link_libraries(${name} PRIVATE ${_kt_UNPARSED_ARGUMENTS} kc_essais_modele GTest::gmock GTest::gtest_main)
  # The test framework's header and the standard headers every test uses are
  # compiled once per program, when there is no compiler cache
  # (cmake/KcCompilation.cmake).
  if(KC_ENTETE_PRECOMPILEE_ESSAIS)
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <string> <vector> <memory> <filesystem>)
  endif()
  target_compile_options(${name} PRIVATE ${KC_OPTIONS_ESSAIS})
  # CTest starts each test in a process of its own: a program that is not
  # position-independent has no relocations to apply at each start.
  target_link_options(${name} PRIVATE -no-pie)
  # g++ 12 reports out-of-bounds copies and overflows inside std::string's operator+ when
  # the string headers come precompiled (a false positive of its array-bounds
  # and overflow analyses on inlined library code); the test programs do not take them.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
  endif()
  # The folders the tests read and write come from a generated header
  # (essais/CheminsEssai.h), not from definitions on the command line, so
  # that only the files using them depend on the checkout's folder.
  target_include_directories(${name} PRIVATE ${CMAKE_BINARY_DIR}/generated)
  # The special folders of the programs under test stay in the build folder.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${_kt_TIMEOUT}
    ENVIRONMENT "KC_DOSSIERS_DONNEES=${CMAKE_BINARY_DIR}/essais-dossiers")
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
