# Zalvo: the two everyday commands are `make run` and `make test`.
DATA_DIR ?= $(CURDIR)/datos
DEMO_DIR ?= $(CURDIR)/demo
PREFIX ?= /usr/local
PRESET ?= release
JOBS ?= $(shell nproc)
# Warnings as errors (CI turns it on; off for users whose newer compiler may warn of more).
WERROR ?= OFF
FUZZ_SECONDS ?= 60

.PHONY: deps configure build build-programs build-bench run demo test test-asan test-tsan stress bench bench-all fuzz screenshots manual-images install package format check-format tidy clean

# Starting a window needs a display: say in one line how to get one instead of failing obscurely.
NEED_DISPLAY = if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ] && [ "$$QT_QPA_PLATFORM" != offscreen ]; then \
		echo "No hay pantalla: arranque Zalvo con 'xvfb-run -a make $@'"; exit 1; fi
ZALVO = $(CURDIR)/build/$(PRESET)/app/zalvo
ZALVO_CLI = $(CURDIR)/build/$(PRESET)/cli/zalvo-cli

deps:
	@bash scripts/install-deps

configure: deps
	cmake --preset $(PRESET) -DZALVO_WERROR=$(WERROR) >/dev/null

# What the programs need and nothing more: `make run` does not wait for the tests to compile.
PROGRAMS = zalvo zalvo-cli zalvo-copias
build-programs: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target $(PROGRAMS)

# The programs, the tests and the installed files; the benchmarks are built by `make bench`.
build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

build-bench: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target zalvo_benchmarks

run: build-programs
	@mkdir -p "$(DATA_DIR)"
	@$(NEED_DISPLAY)
	cd "$(DATA_DIR)" && "$(ZALVO)"

# A sample farm written afresh into ./demo with zalvo-cli's entry commands, and Zalvo started on it.
demo: build-programs
	@$(NEED_DISPLAY)
	bash scripts/make-demo "$(ZALVO_CLI)" "$(DEMO_DIR)"
	cd "$(DEMO_DIR)" && "$(ZALVO)"

test: build
	ctest --preset $(PRESET) -j $(JOBS)

# The tests without windows under AddressSanitizer and UndefinedBehaviorSanitizer, with the standard
# library's own checks (_GLIBCXX_ASSERTIONS: bounds of [], front() of an empty container); the kill test
# with fewer random kills, since it is there for memory errors, not for its count.
test-asan: deps
	cmake --preset asan-ubsan -DZALVO_GUI=OFF >/dev/null
	cmake --build --preset asan-ubsan -j $(JOBS)
	ZALVO_KILL_RANDOM_COUNT=50 ctest --preset asan-ubsan -LE gui -j $(JOBS)

# The tests without windows under ThreadSanitizer: the loader, the whole-file read and the chart scan run
# two threads side by side. Not the reliability tests: they kill and start single-threaded commands by
# the hundred (most of an hour under ThreadSanitizer) and find no race a thread test would not.
test-tsan: deps
	cmake --preset tsan >/dev/null
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

# The reliability tests at full strength: thousands of saves killed at random moments. The test programs
# run by themselves, since the time limits ctest puts on each test are for the everyday counts.
stress: build
	cd "build/$(PRESET)/tests/reliability" && ZALVO_KILL_RANDOM_COUNT=2000 ./reliability_tests && ./hostile_sizes_tests

# The speed figures side by side, each case in its own process; BENCH_BEFORE names folders of earlier
# bench binaries for an "antes" column. bench-all runs every case of the data and chart benchmarks.
BENCH_BEFORE ?=
bench: build-bench
	bash scripts/bench-ratios "build/$(PRESET)/bench" $(BENCH_BEFORE)

bench-all: build-bench
	"build/$(PRESET)/bench/zalvo_bench" --benchmark_counters_tabular=true

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	bash scripts/run-fuzz $(FUZZ_SECONDS)

# Every window on the sample farm (made first if ./demo has none).
screenshots: build
	@[ -f "$(DEMO_DIR)/Movimientos.DATA" ] || bash scripts/make-demo "$(ZALVO_CLI)" "$(DEMO_DIR)"
	mkdir -p screenshots
	QT_QPA_PLATFORM=offscreen "build/$(PRESET)/app/zalvo-screenshots" screenshots "$(DEMO_DIR)"
	QT_QPA_PLATFORM=offscreen "build/$(PRESET)/copies/zalvo-copias-screenshot" screenshots "$(DEMO_DIR)"

# The pictures of the manual (docs/manual/img), taken again from the windows and reports of the sample farm.
manual-images: build
	@[ -f "$(DEMO_DIR)/Movimientos.DATA" ] || bash scripts/make-demo "$(ZALVO_CLI)" "$(DEMO_DIR)"
	bash scripts/manual-images "build/$(PRESET)" "$(DEMO_DIR)" docs/manual/img

# The programs, the menu entry, the icon, the manual pages and the manual under PREFIX.
install: build
	cmake --install "build/$(PRESET)" --prefix "$(PREFIX)"

# The Debian package, build/$(PRESET)/zalvo_<version>_<arch>.deb.
package: build
	cmake --build --preset $(PRESET) --target package

# Every C++ source laid out by .clang-format; check-format fails on a source that is not (CI runs it).
format: deps
	bash scripts/format

check-format: deps
	bash scripts/format --check

# clang-tidy over the program's own sources, tests and benchmarks with the build's compile commands
# (.clang-tidy names the checks and why some are left out); TIDY_PATHS narrows it to some folders. A
# source whose bytes, headers and flags passed before is not checked again (scripts/tidy). The fuzz
# targets are built only by the fuzz preset's clang, so they are not in this build's commands.
TIDY_PATHS ?= app bench charts cli copies data entries fiscal libros offscreen reports runtime startup tests widgets
tidy: build build-bench
	python3 scripts/tidy "build/$(PRESET)" $(TIDY_PATHS) -j $(JOBS)

clean:
	rm -rf build
