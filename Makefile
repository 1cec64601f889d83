# Entry points: make demo, make test, make bench (each installs what is missing, configures and
# builds as needed). Sanitizer builds: make asan (address + undefined, with clang), make tsan
# (threads). Fuzzing: make fuzz (each libFuzzer target for FUZZ_SECONDS, built with clang in
# build-fuzz). Installing: make install [PREFIX=/usr/local] [DESTDIR=], make uninstall,
# make deb (build/deb/velm_<version>_amd64.deb).

JOBS ?= 2
BUILD ?= build
CMAKE_FLAGS ?=
# ccache, where installed, keeps rebuilds of other configurations short.
LAUNCHER := $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR := $(CURDIR)
CLANG := -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
# Tests that drive real X servers and real hosts (labels x11, lv2, host) get a second run when the
# first fails on a busy machine; a fault that fails twice still fails the suite. Every other test
# runs once: a failure there is a fault, not the machine.
RETRIED_LABELS := x11|lv2|host
RETRY := --repeat until-pass:2
CTEST = ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

FUZZ_SECONDS ?= 60

.PHONY: all deps configure build demo test bench asan tsan fuzz tidy arm64-check format clean \
	install uninstall deb

all: build

# The packages each entry point needs (scripts/install-deps.sh's groups); the demo needs only
# what builds the programs, the tests and benchmarks the rest.
DEPS_GROUP = all
demo: DEPS_GROUP = demo
test: DEPS_GROUP = test
install install-lv2: DEPS_GROUP = build
deb: DEPS_GROUP = package
# A new build for the demo or an install leaves out the tests and benchmarks; make test and
# make bench turn them on in the same build folder.
PRODUCT_ONLY = -DVELM_BUILD_TESTS=OFF -DVELM_BUILD_BENCHMARKS=OFF
demo install install-lv2 deb: BUILD_OPTIONS = $(PRODUCT_ONLY)
# A build folder the demo makes is optimised as usual but without debug information: it compiles
# in two thirds of the time, and the demo is the first thing a new machine builds.
demo: BUILD_OPTIONS += -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
	-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
test: BUILD_OPTIONS = -DVELM_BUILD_TESTS=ON
bench: BUILD_OPTIONS = -DVELM_BUILD_BENCHMARKS=ON

deps:
	@bash scripts/install-deps.sh $(DEPS_GROUP)

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(LAUNCHER) $(BUILD_OPTIONS) $(CMAKE_FLAGS)

# An existing build folder is configured again only when an entry point needs a part it left out.
configure: deps $(BUILD)/CMakeCache.txt
	@for option in $(filter %=ON,$(BUILD_OPTIONS)); do \
	  name=$${option#-D}; name=$${name%=ON}; \
	  if grep -q "^$$name:BOOL=OFF" $(BUILD)/CMakeCache.txt; then \
	    cmake -S . -B $(BUILD) $(BUILD_OPTIONS); break; fi; \
	done

build: configure
	cmake --build $(BUILD) -j$(JOBS)

test: build
	@once=0; retried=0; \
	$(CTEST) -LE '$(RETRIED_LABELS)' || once=$$?; \
	$(CTEST) -L '$(RETRIED_LABELS)' $(RETRY) || retried=$$?; \
	test $$once -eq 0 -a $$retried -eq 0

# A format's bundle build/<format>/VELM.<format> into ~/.<format>, or
# $(DESTDIR)$(PREFIX)/lib/<format> when PREFIX is given: make install-lv2, install-<format>.
INSTALL_DIR = $(if $(PREFIX),$(DESTDIR)$(PREFIX)/lib/$*,$(if $(DESTDIR),$(DESTDIR)$(HOME)/.$*,$(HOME)/.$*))
# A format's preset files (build/<format>/presets, VST3 only) go where its hosts look for them:
# ~/.<format>/presets, or $(DESTDIR)$(PREFIX)/share/<format>/presets. Files already there (the
# user's own presets beside ours) are kept; ours are overwritten.
PRESET_DIR = $(if $(PREFIX),$(DESTDIR)$(PREFIX)/share/$*/presets,$(if $(DESTDIR),$(DESTDIR)$(HOME)/.$*,$(HOME)/.$*)/presets)

# Everything the build installs, under $(DESTDIR)$(PREFIX); uninstall removes exactly that, and
# the folders the install created once they are empty.
INSTALL_PREFIX = $(or $(PREFIX),/usr/local)

install: build
	bash scripts/install-tree.sh install $(BUILD) "$(INSTALL_PREFIX)"

uninstall:
	bash scripts/install-tree.sh uninstall $(BUILD)

# The Debian package, made by CPack from the same install rules.
deb: build
	cd $(BUILD) && cpack -G DEB
	@ls $(BUILD)/deb/*.deb

install-%: build
	@test -e $(BUILD)/$*/VELM.$* || { echo "install-$*: no bundle $(BUILD)/$*/VELM.$*"; exit 1; }
	mkdir -p "$(INSTALL_DIR)"
	rm -rf "$(INSTALL_DIR)/VELM.$*.new"
	cp -R $(BUILD)/$*/VELM.$* "$(INSTALL_DIR)/VELM.$*.new"
	rm -rf "$(INSTALL_DIR)/VELM.$*"
	mv "$(INSTALL_DIR)/VELM.$*.new" "$(INSTALL_DIR)/VELM.$*"
	@echo "installed $(INSTALL_DIR)/VELM.$*"
	@if [ -d $(BUILD)/$*/presets ]; then \
	  mkdir -p "$(PRESET_DIR)" && cp -R $(BUILD)/$*/presets/. "$(PRESET_DIR)/" && \
	  echo "installed the factory presets into $(PRESET_DIR)"; fi

# Only what the demo runs: velm and the module bundle it loads (make install-lv2, make install
# and make test build the rest).
demo: configure
	cmake --build $(BUILD) -j$(JOBS) --target velm
	bash scripts/demo.sh $(BUILD)/bin/velm out

bench: build
	bash scripts/bench.sh $(BUILD)

# The sanitizer build is also the clang build: the whole suite, compiled by clang with -Werror.
asan:
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 $(MAKE) test BUILD=build-asan CMAKE_FLAGS="$(CLANG) -DVELM_SANITIZE=address,undefined -DCMAKE_BUILD_TYPE=Debug -DVELM_BUILD_BENCHMARKS=OFF"

# Only the threaded test programs (label "threads") are built and run under ThreadSanitizer; the
# velm program itself is one of their dependencies, so a batch render runs under it too.
TSAN_TARGETS = velm_core_thread_tests velm_aax_thread_tests velm_cli_thread_tests

tsan:
	$(MAKE) configure BUILD=build-tsan CMAKE_FLAGS="-DVELM_SANITIZE=thread -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELM_BUILD_BENCHMARKS=OFF"
	cmake --build build-tsan -j$(JOBS) --target $(TSAN_TARGETS)
	ctest --test-dir build-tsan --output-on-failure -j$(JOBS) -L threads

fuzz:
	$(MAKE) configure BUILD=build-fuzz CMAKE_FLAGS="$(CLANG) -DVELM_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELM_BUILD_BENCHMARKS=OFF"
	cmake --build build-fuzz -j$(JOBS) --target velm_fuzz_targets
	bash scripts/fuzz.sh build-fuzz $(FUZZ_SECONDS)

# clang-tidy (.clang-tidy: bug-prone and performance checks, warnings as errors) over the
# plug-in's and the tools' sources (the tests and benchmarks are left out to keep CI short), from
# a clang configuration's compile_commands.json (configured only: no header is generated, so
# nothing needs building first).
TIDY_SOURCES := '^$(CURDIR)/(dsp|framework|editor|plugin|formats|resources|tools)/'

tidy:
	$(MAKE) configure BUILD=build-tidy CMAKE_FLAGS="$(CLANG) -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DVELM_FUZZ=OFF"
	run-clang-tidy -p build-tidy -j$(JOBS) -quiet $(TIDY_SOURCES)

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
	rm -rf build build-asan build-tsan build-fuzz build-tidy build-arm64 out
