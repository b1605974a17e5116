# Thin wrapper over the CMake presets in CMakePresets.json.
PACKAGES := g++ cmake make pkg-config liblapack-dev libblas-dev libgtest-dev \
            libgmock-dev googletest libbenchmark-dev xz-utils python3
JOBS ?= $(shell nproc)

.PHONY: all deps build test demo bench sanitize clean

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

bench: deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	sh bench/run-benchmarks.sh build/bench

sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize

clean:
	rm -rf build
