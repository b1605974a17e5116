# `make package` (the package target of a build): a Debian package of what
# `cmake --install` installs, built with CPack.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavenor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "kavenor developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Fingerprints of fullerene isomers from their adjacency spectra")
set(CPACK_PACKAGE_DESCRIPTION
    "kavenor reads the graph files of fullerene isomers that CaGe writes, computes each isomer's adjacency spectrum with LAPACK and reduces it to one number, the Fingerprint, and pairs the isomers of two lists by their Fingerprints. kavenor-margin reports how close the Fingerprints of one or two lists come to the matching tolerance, with a picture of the gaps.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The C, C++ and LAPACK runtime from what the binaries link (dpkg-shlibdeps),
# BLAS named beside it: the runtime packages, or any package that provides
# the same libraries, as OpenBLAS does.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The private solver library, both builds, holds its BLAS routines itself
# (dpkg-shlibdeps reads its own needs).
if(KAVENOR_SOLVER_TUNED)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
      ${CMAKE_INSTALL_PREFIX}/${KAVENOR_SOLVER_DIR}
      ${CMAKE_INSTALL_PREFIX}/${KAVENOR_SOLVER_DIR}/glibc-hwcaps/x86-64-v3)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libblas3 | libblas.so.3")
endif()
# Only the picture of kavenor-margin needs them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "python3, python3-matplotlib")
include(CPack)
