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

.PHONY: all deps configure build demo test bench asan tsan fuzz format clean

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

# A format's bundle build/<format>/VELM.<format> into ~/.<format>, or
# $(DESTDIR)$(PREFIX)/lib/<format> when PREFIX is given: make install-lv2, install-<format>.
INSTALL_DIR = $(if $(PREFIX),$(DESTDIR)$(PREFIX)/lib/$*,$(if $(DESTDIR),$(DESTDIR)$(HOME)/.$*,$(HOME)/.$*))

install-%: build
	@test -e $(BUILD)/$*/VELM.$* || { echo "install-$*: no bundle $(BUILD)/$*/VELM.$*"; exit 1; }
	mkdir -p "$(INSTALL_DIR)"
	rm -rf "$(INSTALL_DIR)/VELM.$*.new"
	cp -R $(BUILD)/$*/VELM.$* "$(INSTALL_DIR)/VELM.$*.new"
	rm -rf "$(INSTALL_DIR)/VELM.$*"
	mv "$(INSTALL_DIR)/VELM.$*.new" "$(INSTALL_DIR)/VELM.$*"
	@echo "installed $(INSTALL_DIR)/VELM.$*"

demo: build
	bash scripts/demo.sh $(BUILD)/bin/velm out

bench: build
	bash scripts/bench.sh $(BUILD)

# The sanitizer build is also the clang build: the whole suite, compiled by clang with -Werror.
asan:
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 $(MAKE) test BUILD=build-asan CMAKE_FLAGS="$(CLANG) -DVELM_SANITIZE=address,undefined -DCMAKE_BUILD_TYPE=Debug -DVELM_BUILD_BENCH=OFF"

# Only the threaded test programs (label "threads") are built and run under ThreadSanitizer.
TSAN_TARGETS = velm_core_thread_tests velm_aax_thread_tests

tsan:
	$(MAKE) configure BUILD=build-tsan CMAKE_FLAGS="-DVELM_SANITIZE=thread -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELM_BUILD_BENCH=OFF"
	cmake --build build-tsan -j$(JOBS) --target $(TSAN_TARGETS)
	ctest --test-dir build-tsan --output-on-failure -j$(JOBS) -L threads

fuzz:
	$(MAKE) configure BUILD=build-fuzz CMAKE_FLAGS="$(CLANG) -DVELM_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELM_BUILD_BENCH=OFF"
	cmake --build build-fuzz -j$(JOBS) --target velm_fuzz_targets
	bash scripts/fuzz.sh build-fuzz $(FUZZ_SECONDS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-asan build-tsan build-fuzz out
