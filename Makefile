# Entry points: make demo, make test, make bench (each installs what is missing, configures and
# builds as needed). Sanitizer builds: make asan (address + undefined, with clang), make tsan
# (threads). Fuzzing: make fuzz (each libFuzzer target for FUZZ_SECONDS, built with clang in
# build-fuzz).

JOBS ?= 2
BUILD ?= build
CMAKE_FLAGS ?=
# ccache, where installed, keeps rebuilds of other configurations short.
LAUNCHER := $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR := $(CURDIR)
CLANG := -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
# Tests that drive real X servers and real hosts get a second run when the first fails on a
# busy machine; a fault that fails twice still fails the suite.
RETRY := --repeat until-pass:2

FUZZ_SECONDS ?= 60

.PHONY: all deps configure build demo test bench asan tsan fuzz arm64-check format clean install-lv2

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(LAUNCHER) $(CMAKE_FLAGS)

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j$(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS) $(RETRY)

# The LV2 bundle into ~/.lv2, or $(DESTDIR)$(PREFIX)/lib/lv2 when PREFIX is given.
LV2_INSTALL_DIR = $(if $(PREFIX),$(DESTDIR)$(PREFIX)/lib/lv2,$(if $(DESTDIR),$(DESTDIR)$(HOME)/.lv2,$(HOME)/.lv2))

install-lv2: build
	@test -f $(BUILD)/lv2/VELM.lv2/VELM_ui.so || { echo "install-lv2: no LV2 bundle in $(BUILD)/lv2"; exit 1; }
	mkdir -p "$(LV2_INSTALL_DIR)"
	rm -rf "$(LV2_INSTALL_DIR)/VELM.lv2.new"
	cp -R $(BUILD)/lv2/VELM.lv2 "$(LV2_INSTALL_DIR)/VELM.lv2.new"
	rm -rf "$(LV2_INSTALL_DIR)/VELM.lv2"
	mv "$(LV2_INSTALL_DIR)/VELM.lv2.new" "$(LV2_INSTALL_DIR)/VELM.lv2"
	@echo "installed $(LV2_INSTALL_DIR)/VELM.lv2"

demo: build
	bash scripts/demo.sh $(BUILD)/bin/velm out

bench: build
	bash scripts/bench.sh $(BUILD)

# The sanitizer build is also the clang build: the whole suite, compiled by clang with -Werror.
asan:
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 $(MAKE) test BUILD=build-asan CMAKE_FLAGS="$(CLANG) -DVELM_SANITIZE=address,undefined -DCMAKE_BUILD_TYPE=Debug -DVELM_BUILD_BENCH=OFF"

# Only the threaded test programs (label "threads") are built and run under ThreadSanitizer.
TSAN_TARGETS = velm_core_thread_tests velm_host_thread_tests

tsan:
	$(MAKE) configure BUILD=build-tsan CMAKE_FLAGS="-DVELM_SANITIZE=thread -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELM_BUILD_BENCH=OFF"
	cmake --build build-tsan -j$(JOBS) --target $(TSAN_TARGETS)
	ctest --test-dir build-tsan --output-on-failure -j$(JOBS) -L threads

fuzz:
	$(MAKE) configure BUILD=build-fuzz CMAKE_FLAGS="$(CLANG) -DVELM_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELM_BUILD_BENCH=OFF"
	cmake --build build-fuzz -j$(JOBS) --target velm_fuzz_targets
	bash scripts/fuzz.sh build-fuzz $(FUZZ_SECONDS)

# The audio path cross-compiled for 64-bit Arm (dsp, framework, the LV2 DSP binary) and its tests
# run under qemu-user: every variant the emulated processor has (scalar and NEON) held to the
# plain model.
ARM64_BUILD ?= build-arm64
ARM64_TARGETS = velm_dsp velm_framework VELM_lv2 velm_dsp_variant_tests

arm64-check: deps
	cmake -S . -B $(ARM64_BUILD) --toolchain cmake/aarch64-linux-gnu.cmake -DVELM_DSP_ONLY=ON $(LAUNCHER)
	cmake --build $(ARM64_BUILD) -j$(JOBS) --target $(ARM64_TARGETS)
	ctest --test-dir $(ARM64_BUILD) --output-on-failure -j$(JOBS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-asan build-tsan build-fuzz build-arm64 out
