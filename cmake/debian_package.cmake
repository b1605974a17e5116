# `make package` (the package target of a build): a Debian package of
# everything `cmake --install` installs (every program, manual page and
# document that an install() rule names), built with CPack. Lintian-clean
# (tools/check-package.sh runs lintian and fails on any error or warning):
# a maintainer with an address, a wrapped description, stripped binaries
# (built hardened, cmake/hardening.cmake), compressed manual pages and
# changelog, a machine-readable copyright file (cmake/installed_documents.cmake).
set(KAVENOR_MAINTAINER "kavenor developers <kavenor@packages.invalid>" CACHE STRING
    "The Maintainer field of the Debian package: a name and an e-mail address")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavenor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${KAVENOR_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KAVENOR_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Fingerprints and exact pairing of fullerene isomer lists")
# The extended description below the summary: lines of at most 80
# characters, which CPack indents by one space.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "kavenor reads the graph files of fullerene isomers, computes each\n"
  "isomer's adjacency spectrum with LAPACK and reduces it to one number,\n"
  "the Fingerprint, and pairs the isomers of two lists by their\n"
  "Fingerprints.\n"
  "\n"
  "kavenor-margin reports how close the Fingerprints of one or two lists\n"
  "come to the matching tolerance, with an exit status that gives the\n"
  "verdict and a picture of the gaps.\n"
  "\n"
  "kavenor-w0d converts the planar code that fullerene generators write\n"
  "into the graph file, streaming, so that a generator can feed kavenor\n"
  "through a pipe.\n"
  "\n"
  "kavenor-exact pairs the isomers of two lists exactly, by isomorphism,\n"
  "for lists of any lengths, and checks a pairing that kavenor wrote.\n"
  "\n"
  "kavenor-names names every isomer as the literature does: its canonical\n"
  "face spiral, its Atlas number and its point group.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# The C, C++ and LAPACK runtime from what the binaries link (dpkg-shlibdeps),
# BLAS named beside it: the runtime packages, or any package that provides
# the same libraries, as OpenBLAS does. python3 for the plot script, whose
# first line names /usr/bin/python3.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The program's own eigenvalue kernel needs no LAPACK. A build that calls
# DSYEV carries the private solver library, both builds (its libraries
# satisfy the binaries' needs, not another package, and it holds its BLAS
# routines itself), or links the system's LAPACK and needs BLAS beside it.
if(NOT KAVENOR_SPECTRUM_BY_DSYEV)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "python3")
elseif(DEFINED KAVENOR_SOLVER_DIR AND KAVENOR_SOLVER_TUNED)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "python3")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "usr/${KAVENOR_SOLVER_DIR}"
      "usr/${KAVENOR_SOLVER_DIR}/glibc-hwcaps/x86-64-v3")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "python3, libblas3 | libblas.so.3")
endif()
# Only the picture of kavenor-margin needs it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "python3-matplotlib")
include(CPack)
