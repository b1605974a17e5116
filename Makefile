# Thin wrapper over the CMake presets in CMakePresets.json. Each target
# installs the Debian packages it needs, and only those (as root; otherwise
# tools/install-deps.sh prints the one apt-get line to run as root).
# The demo: the compilers (gfortran for the solver library), CMake, LAPACK
# and Boost.Graph (kavenor-exact's plane embeddings).
DEMO_PACKAGES := g++ gfortran cmake make liblapack-dev libblas-dev libboost-graph-dev
# The test suite adds GoogleTest, matplotlib (kavenor-margin's pictures),
# nauty (the canonical labelling the exact pairing's tests compare with) and
# xz-utils (the packed isomer sets of those tests and of the solver's
# identity tests, and kavenor-w0d's runs with compressed graph files).
TEST_PACKAGES := $(DEMO_PACKAGES) libgtest-dev googletest python3 python3-matplotlib nauty \
                 xz-utils
# The Debian package and its check.
PACKAGE_PACKAGES := $(TEST_PACKAGES) dpkg-dev file man-db lintian
MPI_PACKAGES := $(TEST_PACKAGES) libopenmpi-dev openmpi-bin
BENCH_PACKAGES := $(MPI_PACKAGES) bc
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory
# ON makes every compiler warning an error; CI builds set it.
WERROR ?= OFF
CONFIGURE = cmake -DKAVENOR_WERROR=$(WERROR) --preset
# Seconds that each fuzz target runs.
FUZZ_SECONDS ?= 60
# The batch system that the mpi preset's job tests start (tests/slurm), the
# namespaces, veth pairs and bridge of its three-node form (ip), and the
# unpacking of their C80 data.
SLURM_PACKAGES := slurm-wlm munge iproute2 xz-utils
# clang for the clang and fuzz presets.
CLANG_PACKAGES := clang-16 libclang-rt-16-dev

.PHONY: all deps build test fallback demo package bench sanitize tsan clang fuzz mpi clean

all: build

deps:
	@sh tools/install-deps.sh $(TEST_PACKAGES)

build: deps
	$(CONFIGURE) release
	cmake --build --preset release -j $(JOBS)

test: build
	ctest --preset release

# The suite of a build where the solver's source cannot be fetched: it links
# the system's LAPACK instead, with the same output.
fallback: deps
	$(CONFIGURE) fallback
	cmake --build --preset fallback -j $(JOBS)
	ctest --preset fallback

# The programs alone (no tests, build/demo-programs), then the demo's run
# in build/demo: its console in build/demo/console.txt, its last lines and
# the verdict shown.
demo:
	@sh tools/install-deps.sh $(DEMO_PACKAGES)
	$(CONFIGURE) demo
	cmake --build --preset demo -j $(JOBS)
	@sh examples/run-demo.sh build/demo-programs/src/app/kavenor build/demo build/demo-programs/solver-build.txt

# The Debian package of the release build, in build/release.
package: build
	@sh tools/install-deps.sh $(PACKAGE_PACKAGES)
	cmake --build --preset release --target package

# The benchmarks, the solver libraries against each other on C80, the whole
# compute branch against the build that calls Debian's DSYEV, then the
# same compute branch as one process and as an MPI job of three ranks (the
# mpi build).
bench:
	@sh tools/install-deps.sh $(BENCH_PACKAGES)
	$(CONFIGURE) bench
	cmake --build --preset bench -j $(JOBS)
	sh bench/run-benchmarks.sh build/bench
	sh bench/solver-bench.sh build/bench
	sh bench/spectra-bench.sh build/bench
	$(CONFIGURE) mpi
	cmake --build --preset mpi -j $(JOBS) --target kavenor
	sh bench/cluster-bench.sh build/mpi

sanitize: deps
	$(CONFIGURE) sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize

# The ordered pipeline's tests under ThreadSanitizer.
tsan: deps
	$(CONFIGURE) tsan
	cmake --build --preset tsan -j $(JOBS)
	sh tools/without-aslr.sh ctest --preset tsan

# The whole suite built by clang.
clang:
	@sh tools/install-deps.sh $(TEST_PACKAGES) $(CLANG_PACKAGES)
	$(CONFIGURE) clang
	cmake --build --preset clang -j $(JOBS)
	ctest --preset clang

# The MPI build, its jobs under mpirun and under a batch system of its own.
mpi:
	@sh tools/install-deps.sh $(MPI_PACKAGES) $(SLURM_PACKAGES)
	$(CONFIGURE) mpi
	cmake --build --preset mpi -j $(JOBS)
	ctest --preset mpi

fuzz:
	@sh tools/install-deps.sh $(DEMO_PACKAGES) $(CLANG_PACKAGES)
	$(CONFIGURE) fuzz
	cmake --build --preset fuzz -j $(JOBS)
	sh tests/fuzz/run-fuzzers.sh build/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
