# The solver library: the reference LAPACK routines that DSYEV calls, built
# from the very source of the system's runtime library (liblapack3), fetched
# at configure time by tools/fetch-solver-source.sh into the build folder,
# and compiled for the processor without any flag that lets the compiler
# reorder floating-point arithmetic, so every eigenvalue keeps its bits.
#
# Defines the target kavenor_solver_library, which the solver's callers link:
# - tuned (KAVENOR_TUNED_SOLVER=ON and the source at hand): the private
#   shared library libkavenor-lapack.so in lib/kavenor of the build (see
#   KAVENOR_SOLVER_DIR for the installed folder), a baseline x86-64
#   build, with an x86-64-v3 build (AVX2, FMA instructions for other code,
#   never contracted here) in lib/kavenor/glibc-hwcaps/x86-64-v3, which the
#   dynamic loader picks where the processor has it. The BLAS routines they
#   call come from the same source (the system's libblas3 is built from it
#   too), as half of the solver's time is spent in them.
# - otherwise: the system's LAPACK, as found by find_package(LAPACK).
# KAVENOR_SOLVER_TUNED tells the rest of the build which one it is.

option(KAVENOR_TUNED_SOLVER
       "Build the solver library from the system LAPACK's own source (OFF: link the system's LAPACK)"
       ON)

# Installed in the private library folder of Debian's policy for a package
# of one architecture (lib/x86_64-linux-gnu/kavenor), which is no folder
# of the loader's cache either: the package needs no ldconfig call.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(KAVENOR_SOLVER_DIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/kavenor)
else()
  set(KAVENOR_SOLVER_DIR lib/kavenor)
endif()
set(KAVENOR_SOLVER_BUILD_DIR ${PROJECT_BINARY_DIR}/lib/kavenor)
# The routines of DSYEV('V', 'U', ...) and everything they call, BLAS
# included; XERBLA is there for the library to be whole, the program's own
# replaces it (the executable's definition comes first in the lookup).
set(KAVENOR_SOLVER_ROUTINES
    SRC/la_constants.f90 SRC/la_xisnan.F90
    SRC/dsyev.f SRC/dsytrd.f SRC/dsytd2.f SRC/dlatrd.f SRC/dorgtr.f SRC/dorgql.f
    SRC/dorg2l.f SRC/dorgqr.f SRC/dorg2r.f SRC/dsteqr.f SRC/dsterf.f SRC/dlansy.f
    SRC/dlanst.f SRC/dlassq.f90 SRC/dlascl.f SRC/dlaset.f SRC/dlarfg.f SRC/dlarf.f
    SRC/dlarfb.f SRC/dlarft.f SRC/dlartg.f90 SRC/dlasr.f SRC/dlasrt.f SRC/dlae2.f
    SRC/dlaev2.f SRC/dlapy2.f SRC/disnan.f SRC/dlaisnan.f SRC/iladlc.f SRC/iladlr.f
    SRC/ilaenv.f SRC/ieeeck.f SRC/iparmq.f SRC/xerbla.f
    INSTALL/lsame.f INSTALL/dlamch.f
    BLAS/SRC/daxpy.f BLAS/SRC/dcopy.f BLAS/SRC/ddot.f BLAS/SRC/dgemm.f BLAS/SRC/dgemv.f
    BLAS/SRC/dger.f BLAS/SRC/dnrm2.f90 BLAS/SRC/dscal.f BLAS/SRC/dswap.f BLAS/SRC/dsymv.f
    BLAS/SRC/dsyr2.f BLAS/SRC/dsyr2k.f BLAS/SRC/dtrmm.f BLAS/SRC/dtrmv.f)
# Upstream compiles the machine constants without optimisation.
set(KAVENOR_SOLVER_UNOPTIMISED INSTALL/dlamch.f)
# Plain IEEE double precision, one rounding per operation, in source order;
# local arrays on the stack, so that several threads may call it.
set(KAVENOR_SOLVER_FLAGS -O3 -ffp-contract=off -frecursive)

set(KAVENOR_SOLVER_TUNED OFF)
# Which solver this build links, for the demo's verdict: "tuned", or
# "system" and on the next line why the tuned library could not be built.
set(KAVENOR_SOLVER_NOTE ${PROJECT_BINARY_DIR}/solver-build.txt)

# Why the tuned library cannot be built, or empty when it can; sets
# KAVENOR_SOLVER_SOURCE to the unpacked source folder.
function(kavenor_solver_source_problem out)
  include(CheckLanguage)
  check_language(Fortran)
  if(NOT CMAKE_Fortran_COMPILER)
    set(${out} "no Fortran compiler (gfortran)" PARENT_SCOPE)
    return()
  endif()
  if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    set(${out} "processor ${CMAKE_SYSTEM_PROCESSOR} is not x86-64" PARENT_SCOPE)
    return()
  endif()
  execute_process(
    COMMAND sh ${PROJECT_SOURCE_DIR}/tools/fetch-solver-source.sh ${PROJECT_BINARY_DIR}/_deps/solver
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE error
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    string(REGEX REPLACE "\n.*" "" error "${error}")
    set(${out} "${error}" PARENT_SCOPE)
    return()
  endif()
  string(REGEX REPLACE ".*\n" "" output "${output}")
  set(KAVENOR_SOLVER_SOURCE ${output} PARENT_SCOPE)
  set(${out} "" PARENT_SCOPE)
endfunction()

# One build of the routines: target NAME compiled for the processor level
# ARCH, written to FOLDER as libkavenor-lapack.so.
function(kavenor_add_solver_variant name arch folder)
  set(sources ${KAVENOR_SOLVER_ROUTINES})
  list(TRANSFORM sources PREPEND ${KAVENOR_SOLVER_SOURCE}/)
  add_library(${name} SHARED ${sources})
  target_compile_options(${name} PRIVATE ${KAVENOR_SOLVER_FLAGS} -march=${arch})
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
  set_target_properties(${name} PROPERTIES
    OUTPUT_NAME kavenor-lapack
    LIBRARY_OUTPUT_DIRECTORY ${folder}
    Fortran_MODULE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${name}-modules
    LINKER_LANGUAGE Fortran)
endfunction()

if(KAVENOR_TUNED_SOLVER)
  kavenor_solver_source_problem(problem)
else()
  set(problem "KAVENOR_TUNED_SOLVER is OFF")
endif()

add_library(kavenor_solver_library INTERFACE)
if(problem STREQUAL "")
  enable_language(Fortran)
  set(KAVENOR_SOLVER_TUNED ON)
  foreach(source ${KAVENOR_SOLVER_UNOPTIMISED})
    set_source_files_properties(${KAVENOR_SOLVER_SOURCE}/${source} PROPERTIES COMPILE_OPTIONS -O0)
  endforeach()
  kavenor_add_solver_variant(kavenor_lapack x86-64 ${KAVENOR_SOLVER_BUILD_DIR})
  kavenor_add_solver_variant(kavenor_lapack_v3 x86-64-v3
                             ${KAVENOR_SOLVER_BUILD_DIR}/glibc-hwcaps/x86-64-v3)
  # Programs link the baseline build; the loader may pick the other.
  add_dependencies(kavenor_lapack kavenor_lapack_v3)
  target_link_libraries(kavenor_solver_library INTERFACE kavenor_lapack)
  # The program finds its library through RUNPATH (which LD_LIBRARY_PATH
  # can override, as for any other library), installed or in the build.
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-Wl,--enable-new-dtags>)
  set(CMAKE_INSTALL_RPATH "$ORIGIN/../${KAVENOR_SOLVER_DIR}")
  message(STATUS "Solver: reference LAPACK from ${KAVENOR_SOLVER_SOURCE}, built for x86-64 and x86-64-v3")
  file(WRITE ${KAVENOR_SOLVER_NOTE} "tuned\n")
else()
  find_package(LAPACK REQUIRED)
  target_link_libraries(kavenor_solver_library INTERFACE LAPACK::LAPACK)
  message(STATUS "Solver: the system's LAPACK, as the tuned build is not possible: ${problem}")
  file(WRITE ${KAVENOR_SOLVER_NOTE} "system\n${problem}\n")
  # A fallback nobody asked for must not pass unseen among the configure
  # lines: what calls DSYEV gives the same output, at about half the speed.
  if(KAVENOR_TUNED_SOLVER)
    message(WARNING
      "The tuned solver library cannot be built: ${problem}. This build links "
      "the system's LAPACK instead: the programs still compute every spectrum "
      "with their own eigenvalue kernel, but a build with "
      "KAVENOR_SPECTRUM_BY_DSYEV=ON calls the system's DSYEV (the same "
      "Fingerprints, at about half the speed), and the solver tests compare "
      "the kernel with the system's LAPACK alone. Remove the cause and "
      "configure again to get the tuned library, or configure with "
      "-DKAVENOR_TUNED_SOLVER=OFF to ask for this build.")
  endif()
endif()

# Sets `out` to the file of the system's liblapack.so, as find_package(LAPACK)
# finds it: the tests and benchmarks load it beside what the programs link.
function(kavenor_system_lapack out)
  find_package(LAPACK REQUIRED)
  set(found "")
  foreach(library ${LAPACK_LIBRARIES})
    if(library MATCHES "liblapack[.]so")
      set(found ${library})
    endif()
  endforeach()
  if(found STREQUAL "")
    message(FATAL_ERROR "the system's liblapack.so is not among ${LAPACK_LIBRARIES}")
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
