# Set-up, build and test in one place. Every target installs what is missing first.
JOBS ?= $(shell nproc)

.PHONY: run test deps build bench fuzz sweep screenshot format clean

run: deps build
	./build/release/P_Tarvimo

test: deps
	$(call configure_build_test,release)
	$(call configure_build_test,asan)
	$(call configure_build_test,fuzz)

deps:
	@scripts/install-deps

build:
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build

define configure_build_test
	cmake --preset $(1)
	cmake --build --preset $(1) -j $(JOBS)
	ctest --preset $(1) -j $(JOBS)
endef

bench: deps build
	./build/release/bench/calc_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	bench/startup/startup_bench build/release

# Each fuzz target for FUZZ_SECONDS (default a minute), printing how many inputs ran clean.
FUZZ_SECONDS ?= 60
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	fuzz/run_fuzzers $(FUZZ_SECONDS)

# Every 32-bit integer through the number texts and back; prints how long it took.
sweep: deps build
	ctest --preset sweep

screenshot:
	scripts/screenshot
