# Set-up, build and test in one place. Every target installs what it is missing first.
JOBS ?= $(shell nproc)

.PHONY: run build test test-debian13 test-run-debian test-run-debian12 test-run-debian13
.PHONY: test-debian-next test-run-debian-next
.PHONY: test-cpus bench fuzz soak sweep screenshot lint format clean

# The program alone: what running it needs, built without its tests.
run: build
	./build/release/P_Tarvimo

build:
	@scripts/setup/install-deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

# The whole suite, warnings as errors: optimised, under the sanitizers, and fuzzed briefly.
test:
	@scripts/setup/install-deps test
	$(call configure_build_test,check)
	$(call configure_build_test,asan)
	$(call configure_build_test,fuzz)

# shellcheck over every bash script, flake8 over all the Python.
lint:
	@scripts/setup/install-deps lint
	scripts/check/lint

format:
	@scripts/setup/install-deps format
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build

define configure_build
	cmake --preset $(1)
	cmake --build --preset $(1) -j $(JOBS)
endef

define configure_build_test
	$(call configure_build,$(1))
	ctest --preset $(1) -j $(JOBS)
endef

bench:
	@scripts/setup/install-deps bench
	$(call configure_build,bench)
	./build/bench/bench/calc_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	bench/startup/startup_bench build/bench

# Each fuzz target for FUZZ_SECONDS (default a minute), one after another, printing how many
# inputs it ran clean; the log is build/fuzz/fuzz-run.log.
FUZZ_SECONDS ?= 60
fuzz:
	@scripts/setup/install-deps fuzz
	cmake --preset fuzz -DTARVIMO_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build --preset fuzz -j $(JOBS)
	ctest --preset fuzz --verbose --output-log build/fuzz/fuzz-run.log >/dev/null \
	    || { tail -n 40 build/fuzz/fuzz-run.log; exit 1; }
	grep -E 'Test +#|stat::number_of_executed_units|tests passed' build/fuzz/fuzz-run.log

# A long random walk through the windows under the sanitizers: STEPS steps (default 20000)
# from SEED (default: a new one each time; the walk prints it, and the same seed walks the
# same way). Prints the steps per second and the faults found.
STEPS ?= 20000
SEED ?= $(shell date +%s)
soak:
	@scripts/setup/install-deps test
	$(call configure_build,asan)
	QT_QPA_PLATFORM=offscreen LC_ALL=de_DE.UTF-8 TARVIMO_WALK_STEPS=$(STEPS) \
	    TARVIMO_WALK_SEED=$(SEED) ./build/asan/tests/ui/random_walk_test

# Every 32-bit integer through the number texts and back; prints how long it took.
sweep:
	@scripts/setup/install-deps test
	$(call configure_build,check)
	ctest --preset sweep

screenshot:
	scripts/make/screenshot

# The README's commands as a new user meets them on a fresh Debian 13 (trixie) minbase system
# with only make added: a clean clone of HEAD, then make test there. The first run
# bootstraps the system once (cached); packages are downloaded once too.
test-debian13:
	@scripts/setup/install-deps roots
	scripts/check/test-in-debian 13 test

# make run on a fresh Debian 12 or 13 system (both with test-run-debian): it must show the
# window, with none of the tools of the tests installed.
test-run-debian: test-run-debian12 test-run-debian13
test-run-debian12 test-run-debian13:
	@scripts/setup/install-deps roots
	scripts/check/test-in-debian $(if $(findstring 12,$@),12,13) run

# The next Debian before it ships: make test, and make run until the window shows followed
# by the check of the desktop installation, on a fresh Debian unstable (sid) system.
test-debian-next:
	@scripts/setup/install-deps roots
	scripts/check/test-in-debian unstable test
test-run-debian-next:
	@scripts/setup/install-deps roots
	scripts/check/test-in-debian unstable run --installation

# The calculation tests built for aarch64, s390x and i686 and run under qemu-user.
test-cpus:
	@scripts/setup/install-deps cpus
	JOBS=$(JOBS) scripts/check/test-cpus

.PHONY: package package-test windows test-windows bench-windows

# The Debian package of the program, built the distribution's way into build/package/ from
# the committed HEAD; FROM=work-tree builds the work tree as it is (for development).
from_work_tree = $(if $(filter work-tree,$(FROM)),--work-tree)
package:
	@scripts/setup/install-deps package
	JOBS=$(JOBS) scripts/make/package $(from_work_tree)

# The package built, checked and linted, then installed, driven and purged in a fresh
# Debian root; never on this machine.
package-test:
	@scripts/setup/install-deps package roots
	JOBS=$(JOBS) scripts/check/package-test $(from_work_tree)

# The program for 64-bit Windows, cross-built in a fresh Debian 13 root whatever this machine
# is (scripts/setup/in-root windows), against the toolkit built for Windows from that root's
# own source (built once, then cached; see scripts/setup/windows-qt): build/windows/ gets
# tarvimo-<version>-win64.zip and tarvimo-<version>-win64-setup.exe.
windows:
	@scripts/setup/install-deps roots
	JOBS=$(JOBS) scripts/setup/in-root windows scripts/make/windows windows

# The calculation and window tests built for Windows and run under Wine in the same root, then
# the installer, the program and the uninstaller end to end.
test-windows:
	@scripts/setup/install-deps roots
	JOBS=$(JOBS) scripts/setup/in-root windows sh -c \
	    'scripts/make/windows windows-check && scripts/check/test-windows build/windows-check'

# Start-up time of the Windows program under Wine.
bench-windows:
	@scripts/setup/install-deps roots
	JOBS=$(JOBS) scripts/setup/in-root windows sh -c \
	    'scripts/make/windows windows-check && bench/startup/windows_startup_bench build/windows-check'

.PHONY: release release-check

# Every file of a release, each built in a fresh Debian root from the source tarball of the
# committed HEAD, into build/release/tarvimo-<version>/ (see scripts/make/release). Signs
# where keys are given: SIGN_GPG_KEY=<id>; SIGN_AUTHENTICODE_KEY=<PKCS#12 file> with
# SIGN_AUTHENTICODE_PASSWORD_FILE=<file>. SIGNATURES=<folder> attaches published signatures
# to the rebuilt Windows files instead.
release:
	@scripts/setup/install-deps release package roots
	JOBS=$(JOBS) scripts/make/release $(if $(SIGNATURES),--attach $(SIGNATURES))

# The release built a second time, differently in every way that must not matter, and
# compared byte for byte with the first; then its signatures tried with throwaway keys.
# TOOLKIT=reuse builds the second release against the cached toolkit for Windows.
release-check:
	@scripts/setup/install-deps release package roots
	JOBS=$(JOBS) scripts/check/release-check $(if $(filter reuse,$(TOOLKIT)),--reuse-toolkit)

# --- In the browser ------------------------------------------------------------------------
.PHONY: web run-web test-web walk-web bench-web

# The page, a static site in build/web/: calc/ compiled to WebAssembly, built in a fresh Debian
# 13 root with that root's emscripten (scripts/setup/in-root web), never this machine's.
web:
	@scripts/setup/install-deps roots
	JOBS=$(JOBS) scripts/setup/in-root web scripts/make/web

# The page served on 127.0.0.1 at a free port, opened in the desktop's browser where there is
# one; Ctrl-C ends it.
run-web: web
	@command -v python3 >/dev/null || { echo "run-web needs python3" >&2; exit 1; }
	python3 web/serve.py --open build/web

# calc's tests compiled to WebAssembly and run under Node, then the page end to end in
# Chromium, Firefox and WebKitGTK, all in the web root.
test-web:
	@scripts/setup/install-deps roots
	JOBS=$(JOBS) scripts/setup/in-root web sh -c 'scripts/make/web && scripts/check/test-web'

# A long random walk through the page in Chromium, Firefox and WebKitGTK: STEPS steps (default
# 2000) from SEED (default: a new one each time); a failure names the seed and the step.
walk-web:
	@scripts/setup/install-deps roots
	JOBS=$(JOBS) TARVIMO_WALK_STEPS=$(if $(filter command line,$(origin STEPS)),$(STEPS),2000) \
	    TARVIMO_WALK_SEED=$(SEED) scripts/setup/in-root web sh -c \
	    'scripts/make/web && scripts/check/test-web walk'

# The page's weight, start-up time and Lighthouse's scores, in the web root (prints figures).
bench-web:
	@scripts/setup/install-deps roots
	JOBS=$(JOBS) scripts/setup/in-root web sh -c 'scripts/make/web && bench/web/bench-web'
