# Set-up, build and test in one place. Every target installs what is missing first.
JOBS ?= $(shell nproc)

.PHONY: run test deps build bench screenshot format clean

run: deps build
	./build/release/P_Tarvimo

test: deps
	$(call configure_build_test,release)
	$(call configure_build_test,asan)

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

screenshot:
	scripts/screenshot
