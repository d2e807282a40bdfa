# Front door for a fresh Debian machine: every target installs what is missing first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
WEB_BUILD  ?= build-web
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local
FUZZ_SECONDS ?= 60
# The short fuzzing round that every `make test` runs.
TEST_FUZZ_SECONDS ?= 10

.PHONY: all deps build test test-asan run bench fuzz install package package-check clean web test-web

all: build

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory test-asan
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(TEST_FUZZ_SECONDS)
	$(MAKE) --no-print-directory test-web

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZB_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen \
	    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    LSAN_OPTIONS=suppressions=$(CURDIR)/cmake/lsan.supp \
	    ctest --output-on-failure -j $(JOBS)

run: build
	scripts/run-window $(BUILD)

bench: deps
	@scripts/install-deps --with-bench
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)
	bench/run $(BUILD)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZB_FUZZ=ON -DZB_BUILD_UI=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run $(FUZZ_BUILD)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# $(BUILD)/zbcombine_<version>_<arch>.deb: everything `install` puts in place, under /usr.
package: build
	rm -f $(BUILD)/zbcombine_*.deb
	cd $(BUILD) && cpack -G DEB

package-check: package
	scripts/check-package $(BUILD)/zbcombine_*.deb

# The browser page in $(WEB_BUILD)/: serve it with `python3 -m http.server -d $(WEB_BUILD)`.
# Emscripten's optimiser finds Debian's node modules through NODE_PATH.
web: deps
	@scripts/install-deps --with-web
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	    -DZB_BUILD_UI=OFF -DZB_BUILD_TESTS=OFF
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

# The page's engine against the native command line under node, then the page in a headless
# browser.
test-web: web build
	node tests/web/EngineTest.js $(WEB_BUILD) $(BUILD)/cli/zbcombine examples
	/usr/bin/python3 tests/web/browser_test.py $(WEB_BUILD) $(BUILD)/cli/zbcombine examples

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
