# The fuzz targets: one per folder of corpus/, NAME (corpus/NAME) fuzzed
# by its libFuzzer entry NAME_fuzz.cc, linked with the spectra and planar
# libraries, the test doubles and the libraries fuzz_libraries_NAME lists.
# Included by the fuzz build (CMakeLists.txt here) and by the test suite,
# which replays every corpus (tests/CMakeLists.txt).
set(fuzz_libraries_exact_code kavenor_isomer_code)
set(fuzz_libraries_planar_code kavenor_planar)

set(kavenor_fuzz_folder ${CMAKE_CURRENT_LIST_DIR})
file(GLOB kavenor_fuzz_targets CONFIGURE_DEPENDS LIST_DIRECTORIES true
     RELATIVE ${kavenor_fuzz_folder}/corpus ${kavenor_fuzz_folder}/corpus/*)
foreach(target ${kavenor_fuzz_targets})
  if(NOT EXISTS ${kavenor_fuzz_folder}/${target}_fuzz.cc)
    message(FATAL_ERROR "tests/fuzz/corpus/${target} has no entry tests/fuzz/${target}_fuzz.cc")
  endif()
endforeach()

# kavenor_add_fuzz_program(PROGRAM TARGET [SOURCES...]): an executable of
# the entry of TARGET and SOURCES, with its libraries.
function(kavenor_add_fuzz_program program target)
  add_executable(${program} ${kavenor_fuzz_folder}/${target}_fuzz.cc ${ARGN})
  target_include_directories(${program} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${program} PRIVATE kavenor_spectra kavenor_planar kavenor_test_doubles
                        ${fuzz_libraries_${target}})
endfunction()
