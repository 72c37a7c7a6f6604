# Zalvo: the two everyday commands are `make run` and `make test`.
DATA_DIR ?= $(CURDIR)/datos
PRESET ?= release
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: deps build run test test-asan stress bench fuzz screenshots clean

deps:
	@bash scripts/install-deps

build: deps
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	@mkdir -p "$(DATA_DIR)"
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ] && [ "$$QT_QPA_PLATFORM" != offscreen ]; then \
		echo "No hay pantalla: arranque Zalvo con 'xvfb-run -a make run'"; exit 1; fi
	cd "$(DATA_DIR)" && "$(CURDIR)/build/$(PRESET)/app/zalvo"

test: build
	ctest --preset $(PRESET) -j $(JOBS)

# The tests without windows under AddressSanitizer and UndefinedBehaviorSanitizer; the kill test with
# fewer random kills, since it is there for memory errors, not for its count.
test-asan: deps
	cmake --preset asan-ubsan -DZALVO_GUI=OFF >/dev/null
	cmake --build --preset asan-ubsan -j $(JOBS)
	ZALVO_KILL_RANDOM_COUNT=50 ctest --preset asan-ubsan -LE gui -j $(JOBS)

# The reliability tests at full strength: thousands of saves killed at random moments.
stress: build
	ZALVO_KILL_RANDOM_COUNT=2000 ctest --preset $(PRESET) -L reliability --timeout 3600

bench: build
	"build/$(PRESET)/bench/zalvo_bench" --benchmark_counters_tabular=true

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	bash scripts/run-fuzz $(FUZZ_SECONDS)

screenshots: build
	mkdir -p screenshots
	QT_QPA_PLATFORM=offscreen "build/$(PRESET)/app/zalvo-screenshots" screenshots

clean:
	rm -rf build
