# Set-up, build and test in one place. Every target that builds, tests or measures installs what
# it is missing first.
JOBS ?= $(shell nproc)
# Where the Python of the machinery and the tests finds its modules, for what make starts
# itself (the tests, through ctest); every script of ours sets the same (scripts/lib/common.bash).
export PYTHONPATH := $(shell bash -c 'source scripts/lib/common.bash && echo "$$PYTHONPATH"')

.PHONY: run build test test-debian13 test-run-debian test-run-debian12 test-run-debian13
.PHONY: test-debian-next test-run-debian-next
.PHONY: test-cpus bench fuzz soak sweep screenshot pictures lint format clean help

# The program alone: what running it needs, built without its tests.
run: build ## installs what is missing, builds the program and starts it
	./build/release/P_Tarvimo

build: ## installs what building needs and builds the program, without its tests, in build/release/
	@scripts/setup/install-deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

# The whole suite, warnings as errors: optimised, under the sanitizers, and fuzzed briefly.
test: ## the whole suite: optimised, under the sanitizers, and fuzzed briefly (warnings as errors)
	@scripts/setup/install-deps test
	$(call configure_build_test,check)
	$(call configure_build_test,asan)
	$(call configure_build_test,fuzz)

# clang-format over every C++ file as it would format them, ESLint over every JavaScript module,
# TypeScript's checker over the page's modules, shellcheck over every bash script, flake8 over
# all the Python, and every relative link and picture of the README and docs/ (scripts/check/lint).
lint: ## clang-format, ESLint, TypeScript's checker, shellcheck and flake8 over their files, every relative link of the documents
	@scripts/setup/install-deps lint
	scripts/check/lint

# In the root that holds the one clang-format of the project (scripts/setup/in-root format).
format: ## formats the C++ sources with the project's clang-format (.clang-format)
	@scripts/setup/install-deps roots
	scripts/setup/in-root format clang-format -i $$(git ls-files '*.cpp' '*.h')

clean: ## removes build/
	rm -rf build

# Every target with the line beside it, in the Makefile's order.
help: ## lists every target with what it does
	@sed -nE 's/^([a-z0-9-]+):[^#]*## (.*)$$/\1\t\2/p' $(firstword $(MAKEFILE_LIST)) | \
	    awk -F '\t' '{ printf "make %-22s %s\n", $$1, $$2 }'

define configure_build
	cmake --preset $(1)
	cmake --build --preset $(1) -j $(JOBS)
endef

# The tests read the photos of the material (tests/photo/photo-material), which TARVIMO_PHOTOS
# names.
define configure_build_test
	$(call configure_build,$(1))
	photos=$$(tests/photo/photo-material) && TARVIMO_PHOTOS=$$photos ctest --preset $(1) -j $(JOBS)
endef

bench: ## benchmark figures: the calculations, start-up time and memory on X11 and Wayland
	@scripts/setup/install-deps bench
	$(call configure_build,bench)
	./build/bench/bench/calc_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	bench/startup/startup_bench build/bench

# Each fuzz target for FUZZ_SECONDS (default a minute), one after another, printing how many
# inputs it ran clean; the log is build/fuzz/fuzz-run.log.
FUZZ_SECONDS ?= 60
fuzz: ## each fuzz target for a minute (FUZZ_SECONDS= to change)
	@scripts/setup/install-deps fuzz photos
	cmake --preset fuzz -DTARVIMO_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build --preset fuzz -j $(JOBS)
	photos=$$(tests/photo/photo-material) && TARVIMO_PHOTOS=$$photos \
	    ctest --preset fuzz --verbose --output-log build/fuzz/fuzz-run.log >/dev/null \
	    || { tail -n 40 build/fuzz/fuzz-run.log; exit 1; }
	grep -E 'Test +#|stat::number_of_executed_units|tests passed' build/fuzz/fuzz-run.log

# A long random walk through the windows under the sanitizers: STEPS steps (default 20000)
# from SEED (default: a new one each time; the walk prints it, and the same seed walks the
# same way). Prints the steps per second and the faults found.
STEPS ?= 20000
SEED ?= $(shell date +%s)
soak: ## a long random walk through the windows under the sanitizers (STEPS=, SEED=)
	@scripts/setup/install-deps test
	$(call configure_build,asan)
	QT_QPA_PLATFORM=offscreen LC_ALL=de_DE.UTF-8 TARVIMO_WALK_STEPS=$(STEPS) \
	    TARVIMO_WALK_SEED=$(SEED) ./build/asan/tests/ui/random_walk_test

# Every 32-bit integer through the number texts and back; prints how long it took.
sweep: ## every 32-bit integer through the number texts and back (minutes)
	@scripts/setup/install-deps test
	$(call configure_build,check)
	ctest --preset sweep

screenshot: ## redraws the README's pictures of both faces in docs/
	scripts/make/screenshot

# Pictures of both windows on every face, to compare before and after a change that must move
# no pixel: `scripts/check/pictures compare <before> <after>`.
PICTURES ?= build/pictures/now
pictures: ## both windows on Linux, Windows and the page's three engines at 96 and 144 DPI, into PICTURES= (build/pictures/now)
	@scripts/setup/install-deps docs e2e roots
	scripts/check/pictures draw $(PICTURES)

# The README's commands as a new user meets them on a fresh Debian 13 (trixie) minbase system
# with only make added: a clean clone of HEAD, then make test there. The first run
# bootstraps the system once (cached); packages are downloaded once too.
# With the services that a GNOME desktop starts for a program (gvfs, and Qt's GTK theme that
# asks for it), so that the tests' own sessions are seen to keep them out.
test-debian13: ## make test from a clean clone in a fresh Debian 13 root with a GNOME desktop's gvfs, as a new user there would
	@scripts/setup/install-deps roots
	scripts/check/test-in-debian --with "gvfs-fuse gvfs-daemons qt6-gtk-platformtheme" 13 test

# make run on a fresh Debian 12 or 13 system (both with test-run-debian): it must show the
# window, with none of the tools of the tests installed.
test-run-debian: test-run-debian12 test-run-debian13 ## make run in fresh Debian 12 and 13 roots until the window shows; fails where it installed a tool only the tests need (test-run-debian12, test-run-debian13 for one)
test-run-debian12 test-run-debian13:
	@scripts/setup/install-deps roots
	scripts/check/test-in-debian $(if $(findstring 12,$@),12,13) run

# The next Debian before it ships: make test, and make run until the window shows followed
# by the check of the desktop installation, on a fresh Debian unstable (sid) system.
test-debian-next: ## make test from a clean clone in a fresh Debian unstable (sid) root, the next Debian before it ships
	@scripts/setup/install-deps roots
	scripts/check/test-in-debian unstable test
test-run-debian-next: ## make run in a fresh Debian unstable root until the window shows, then the desktop installation checked with that release's validators
	@scripts/setup/install-deps roots
	scripts/check/test-in-debian unstable run --installation

# The calculation tests built for aarch64, s390x and i686 and run under qemu-user.
test-cpus: ## the calculation tests built for aarch64, s390x and i686, run under qemu-user
	@scripts/setup/install-deps cpus photos
	photos=$$(tests/photo/photo-material) && JOBS=$(JOBS) TARVIMO_PHOTOS=$$photos \
	    scripts/check/test-cpus

.PHONY: package package-test windows test-windows bench-windows

# The Debian package of the program, built the distribution's way into build/package/ from
# the committed HEAD; FROM=work-tree builds the work tree as it is (for development).
from_work_tree = $(if $(filter work-tree,$(FROM)),--work-tree)
package: ## the Debian package in build/package/, from the committed HEAD (FROM=work-tree: the work tree as it is)
	@scripts/setup/install-deps package
	JOBS=$(JOBS) scripts/make/package $(from_work_tree)

# The package built, checked and linted, then installed, driven and purged in a fresh
# Debian root; never on this machine.
package-test: ## the package built, checked and linted, installed, driven end to end and purged in a fresh Debian 12 root (FROM= as for package)
	@scripts/setup/install-deps package roots
	JOBS=$(JOBS) scripts/check/package-test $(from_work_tree)

# The program for 64-bit Windows, cross-built in a fresh Debian 13 root whatever this machine
# is (scripts/setup/in-root windows), against the toolkit built for Windows from that root's
# own source (built once, then cached; see scripts/setup/windows-qt): build/windows/ gets
# tarvimo-<version>-win64.zip and tarvimo-<version>-win64-setup.exe.
windows: ## the program for Windows with its zip and installer, in build/windows/
	@scripts/setup/install-deps roots
	JOBS=$(JOBS) scripts/setup/in-root windows scripts/make/windows windows

# The calculation and window tests built for Windows and run under Wine in the same root, then
# the installer, the program and the uninstaller end to end.
test-windows: ## the Windows build's tests, its installer and program end to end, under Wine
	@scripts/setup/install-deps roots photos
	$(call in_root_with_photos,windows) sh -c \
	    'scripts/make/windows windows-check && scripts/check/test-windows build/windows-check'

# Start-up time of the Windows program under Wine, against bare windows of the same static
# toolkit (empty, one line of Tahoma, the main window's controls), timed in turn in one session.
bench-windows: ## start-up time of the Windows program under Wine, and its ratios to bare windows of the same toolkit
	@scripts/setup/install-deps roots
	JOBS=$(JOBS) scripts/setup/in-root windows sh -c \
	    'scripts/make/windows windows-check && bench/startup/windows_startup_bench build/windows-check'

.PHONY: release release-check

# Every file of a release, each built in a fresh Debian root from the source tarball of the
# committed HEAD, into build/release/tarvimo-<version>/ (see scripts/make/release). Signs
# where keys are given: SIGN_GPG_KEY=<id>; SIGN_AUTHENTICODE_KEY=<PKCS#12 file> with
# SIGN_AUTHENTICODE_PASSWORD_FILE=<file>. SIGNATURES=<folder> attaches published signatures
# to the rebuilt Windows files instead.
release: ## every file of a release, built in fresh roots, in build/release/ (SIGN_*=, SIGNATURES=: see docs/releases.md)
	@scripts/setup/install-deps release package roots
	JOBS=$(JOBS) scripts/make/release $(if $(SIGNATURES),--attach $(SIGNATURES))

# The release built a second time, differently in every way that must not matter, and
# compared byte for byte with the first; then its signatures tried with throwaway keys.
# TOOLKIT=reuse builds the second release against the cached toolkit for Windows.
release-check: ## the release built a second time, differently, compared byte for byte, its signatures tried (TOOLKIT=reuse)
	@scripts/setup/install-deps release package roots
	JOBS=$(JOBS) scripts/check/release-check $(if $(filter reuse,$(TOOLKIT)),--reuse-toolkit)

# --- In the browser ------------------------------------------------------------------------
.PHONY: web run-web test-web walk-web bench-web

# The page, a static site in build/web/: calc/ compiled to WebAssembly, built in a fresh Debian
# 13 root with that root's emscripten (scripts/setup/in-root web-build), never this machine's;
# a root without the test browsers, which only the page's tests need.
web: ## the page, a static site in build/web/, built in the page's build root
	@scripts/setup/install-deps roots
	JOBS=$(JOBS) scripts/setup/in-root web-build scripts/make/web

# The page served on 127.0.0.1 at a free port, opened in the desktop's browser where there is
# one; Ctrl-C ends it.
run-web: web ## builds the page, serves it on 127.0.0.1 and opens it where there is a desktop
	@command -v python3 >/dev/null || { echo "run-web needs python3" >&2; exit 1; }
	python3 web/serve.py --open build/web

# calc's tests compiled to WebAssembly and run under Node, then the page end to end in
# Chromium, Firefox and WebKitGTK, all in the web root.
# The photos of the material are bound into the root where its tests read them.
in_root_with_photos = photos=$$(tests/photo/photo-material) && JOBS=$(JOBS) \
    TARVIMO_PHOTOS=$$photos scripts/setup/in-root $(1) --bind-ro $$photos

test-web: ## calc's tests and the module under Node, then the page in Chromium, Firefox and WebKitGTK
	@scripts/setup/install-deps roots photos
	$(call in_root_with_photos,web) sh -c 'scripts/make/web && scripts/check/test-web'

# A long random walk through the page in Chromium, Firefox and WebKitGTK: STEPS steps (default
# 2000) from SEED (default: a new one each time); a failure names the seed and the step.
walk-web: ## a long random walk through the page in the three engines (STEPS=, SEED=)
	@scripts/setup/install-deps roots
	JOBS=$(JOBS) TARVIMO_WALK_STEPS=$(if $(filter command line,$(origin STEPS)),$(STEPS),2000) \
	    TARVIMO_WALK_SEED=$(SEED) scripts/setup/in-root web sh -c \
	    'scripts/make/web && scripts/check/test-web walk'

# How long each photo of the material takes to read, and how many of its bytes: on the desktop
# (the bench preset's photo_bench), then in the page (Chromium in the web root). Every file's
# figures go to build/bench-photo-desktop.tsv and build/bench-photo-page.tsv.
.PHONY: bench-photo
bench-photo: ## the time and the bytes of reading each photo of the material, on the desktop and in the page
	@scripts/setup/install-deps bench photos roots
	$(call configure_build,bench)
	photos=$$(tests/photo/photo-material) && TARVIMO_PHOTOS=$$photos \
	    ./build/bench/bench/photo_bench tests/photo build/bench-photo-desktop.tsv
	$(call in_root_with_photos,web) sh -c 'scripts/make/web && bench/web/bench-web photos'

# The page's weight, start-up time, how soon it is usable against its floors, and Lighthouse's
# scores, in the web root (prints figures); PART=usable, breakdown or bytes for that part alone.
bench-web: ## the page's weight, start-up time, how soon it is usable against its floors, Lighthouse's scores (PART=)
	@scripts/setup/install-deps roots
	JOBS=$(JOBS) scripts/setup/in-root web sh -c 'scripts/make/web && bench/web/bench-web $(PART)'
