# What `cmake --install` puts beside the programs: every manual page of
# doc/ (compressed, as Debian wants them), the package's changelog
# (compressed), its copyright file and its short README, and the plot
# script of kavenor-margin. The programs themselves are installed where
# they are defined (install(TARGETS ...) in the top CMakeLists.txt).
find_program(KAVENOR_GZIP gzip REQUIRED)
set(KAVENOR_COMPRESSED ${PROJECT_BINARY_DIR}/compressed)

# kavenor_compressed(SOURCE NAME OUTPUT_VARIABLE): SOURCE compressed by
# gzip -9n (no name or time stamp, so the bytes are the same each build)
# to compressed/NAME.gz in the build tree.
function(kavenor_compressed source name output)
  set(copy ${KAVENOR_COMPRESSED}/${name})
  add_custom_command(
    OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KAVENOR_COMPRESSED}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND ${KAVENOR_GZIP} -9nf ${copy}
    DEPENDS ${source}
    VERBATIM)
  set(${output} ${copy}.gz PARENT_SCOPE)
endfunction()

file(GLOB KAVENOR_MAN_PAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/doc/*.1)
set(KAVENOR_COMPRESSED_PAGES)
foreach(page ${KAVENOR_MAN_PAGES})
  get_filename_component(name ${page} NAME)
  kavenor_compressed(${page} ${name} compressed_page)
  list(APPEND KAVENOR_COMPRESSED_PAGES ${compressed_page})
endforeach()
kavenor_compressed(${PROJECT_SOURCE_DIR}/doc/package/changelog changelog KAVENOR_CHANGELOG)
add_custom_target(kavenor_compressed_documents ALL
                  DEPENDS ${KAVENOR_COMPRESSED_PAGES} ${KAVENOR_CHANGELOG})

install(FILES ${KAVENOR_COMPRESSED_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${KAVENOR_CHANGELOG} doc/package/copyright doc/package/README
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(PROGRAMS src/margin/margin_plot.py DESTINATION ${CMAKE_INSTALL_DATADIR}/kavenor)
