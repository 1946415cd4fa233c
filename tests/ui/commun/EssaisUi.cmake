# The kit of the UI test programs (included by tests/CMakeLists.txt):
# kc_essais_ui, the files of tests/ui/commun but its tests (the programs'
# main, the picture comparison), compiled once, its objects linked into each
# program that kc_test_program(... UI) makes (cmake/KcTargets.cmake).
file(GLOB _kc_essais_ui CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/ui/commun/*.cpp)
list(FILTER _kc_essais_ui EXCLUDE REGEX "/test_[^/]*\\.cpp$")
add_library(kc_essais_ui OBJECT ${_kc_essais_ui})
target_link_libraries(kc_essais_ui PUBLIC kc_ui_base kc_chemins_essai Qt6::Widgets Qt6::Test GTest::gtest)
target_compile_options(kc_essais_ui PRIVATE ${KC_OPTIONS_ESSAIS})
if(KC_FUZZ)
  target_compile_options(kc_essais_ui PRIVATE -fno-sanitize=fuzzer-no-link)
endif()
