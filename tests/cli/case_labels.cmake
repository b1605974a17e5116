# Read by ctest after the transcript cases are listed (tests/CMakeLists.txt
# configures it): a case of a companion command (a `program kavenor-NAME`
# line in its setup) is labelled NAME too, beside cli and transcript, so
# that `ctest -L exact` runs kavenor-exact's cases with the exact room's
# tests.
foreach(test IN LISTS cli_transcript_test_TESTS)
  if(NOT test MATCHES "Transcript\\.Matches/([A-Za-z0-9_]+)")
    continue()
  endif()
  set(setup "@KAVENOR_CLI_CASES@/${CMAKE_MATCH_1}/setup")
  if(NOT EXISTS "${setup}")
    continue()
  endif()
  file(STRINGS "${setup}" program REGEX "^program kavenor-[a-z0-9]+$")
  if(program MATCHES "^program kavenor-([a-z0-9]+)$")
    set_tests_properties("${test}" PROPERTIES LABELS "cli;transcript;${CMAKE_MATCH_1}")
  endif()
endforeach()
