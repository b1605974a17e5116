# Thin wrapper over the CMake presets in CMakePresets.json.
PACKAGES := g++ cmake make pkg-config liblapack-dev libblas-dev libgtest-dev \
            libgmock-dev googletest libbenchmark-dev xz-utils python3 \
            python3-matplotlib dpkg-dev file man-db
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory
# Seconds that each fuzz target runs.
FUZZ_SECONDS ?= 60
# Open MPI for the mpi preset.
MPI_PACKAGES := libopenmpi-dev openmpi-bin

.PHONY: all deps build test demo package bench sanitize fuzz mpi clean

all: build

deps:
	@sh tools/install-deps.sh $(PACKAGES)

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

test: build
	ctest --preset release

demo: build
	sh examples/run-demo.sh build/release/src/app/kavenor build/demo

# The Debian package of the release build, in build/release.
package: build
	cmake --build --preset release --target package

bench: deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	sh bench/run-benchmarks.sh build/bench

sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize

mpi:
	@sh tools/install-deps.sh $(PACKAGES) $(MPI_PACKAGES)
	cmake --preset mpi
	cmake --build --preset mpi -j $(JOBS)
	ctest --preset mpi

fuzz:
	@sh tools/install-deps.sh $(PACKAGES) clang-16 libclang-rt-16-dev
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	sh tests/fuzz/run-fuzzers.sh build/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
