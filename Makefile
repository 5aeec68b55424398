# The two set-up commands are `make play` and `make test`; the rest are for developers.
JOBS ?= $(shell nproc)
BUILD ?= build/release
ASAN_BUILD ?= build/asan
CMAKE_FLAGS ?=
# Tests never need a display or a sound card.
TEST_ENV = SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

.PHONY: play test deps build asan test-asan bench demo clean format format-check fuzz-build fuzz soak

# make play PLAY_ARGS="--scene RenderDemo" starts elsewhere.
PLAY_ARGS ?=
play: deps build
	./$(BUILD)/dastrova $(PLAY_ARGS)

test: deps
	$(MAKE) build CMAKE_FLAGS="-DDASTROVA_WERROR=ON $(CMAKE_FLAGS)"
	cd $(BUILD) && $(TEST_ENV) ctest --output-on-failure -j $(JOBS)

deps:
	./scripts/install-deps

build:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# AddressSanitizer and UndefinedBehaviorSanitizer build of the same tests.
asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDASTROVA_SANITIZE=ON -DDASTROVA_BENCH=OFF -DDASTROVA_WERROR=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Mesa's software GL driver leaks a little of its own and is unloaded before the leak check,
# so tests that open a GL context run with address and undefined-behaviour checks but no leak check.
GL_TESTS = ^Gl|^DrawTest\.|^App\.Screenshot
SAN_ENV = UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp
test-asan: asan
	cd $(ASAN_BUILD) && $(TEST_ENV) $(SAN_ENV) ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) -E '$(GL_TESTS)'
	cd $(ASAN_BUILD) && $(TEST_ENV) $(SAN_ENV) ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) -R '$(GL_TESTS)'

# The fuzz targets, built with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
FUZZ_BUILD ?= build/fuzz
FUZZ_SECONDS ?= 180
fuzz-build: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DDASTROVA_FUZZ=ON -DDASTROVA_WERROR=ON $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS (minutes by default; CI runs a few seconds each).
fuzz: fuzz-build
	./scripts/fuzz $(FUZZ_SECONDS) $(FUZZ_BUILD)

# The long monkey soak: every registered scene on both layouts, several seeds and frame times,
# under the sanitizers. CI runs a short one.
SOAK_FRAMES ?= 3000
SOAK_SEEDS ?= 3
soak: asan
	./scripts/soak --binary $(ASAN_BUILD)/dastrova --frames $(SOAK_FRAMES) --seeds $(SOAK_SEEDS) --jobs $(JOBS)

# Every benchmark binary (bench/<module>/bench_*) in turn, off screen and without a sound card;
# BENCH_ARGS go to each, e.g. BENCH_ARGS=--benchmark_filter=Hub.
BENCH_ARGS ?=
bench: deps build
	@set -e; found=0; \
	for b in $$(find $(BUILD)/bench -type f -name 'bench_*' -perm -u+x | sort); do \
	  found=1; echo "== $$b"; $(TEST_ENV) $$b $(BENCH_ARGS); \
	done; \
	if [ $$found = 0 ]; then echo "no benchmark binaries under $(BUILD)/bench"; exit 1; fi

# A short headless run of the default scene.
demo: deps build
	./$(BUILD)/dastrova --headless --frames 600

clean:
	rm -rf build

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

# Fails when a source file differs from the committed .clang-format.
format-check:
	git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror
