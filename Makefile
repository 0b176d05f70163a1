# Thin wrapper over CMake. `make run P=NAME` and `make test` do all set-up.
P ?= bezier_edit
MAKEFLAGS += --no-print-directory
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: deps configure build run test sanitize bench fuzz clean web serve-web web-tools bench-web bench-web-open site-picture docs

deps:
	@sh cmake/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# A wrong name stops before anything is installed or built; a right one
# builds only that program and what it links, not the tests and benchmarks.
run:
	@sh cmake/run.sh --check "$(P)"
	@$(MAKE) configure
	@sh cmake/run.sh --check "$(P)"
	@cmake --build $(BUILD) -j $(JOBS) --target "$(P)"
	@sh cmake/run.sh $(BUILD) "$(P)"

test: build web
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The programs as a static site in build-web/, CMake's own files beside
# it in build-web-cmake/: the folder that serve-web serves holds the site
# alone, not the cache with the builder's paths. A CMake tree left inside the
# site by an older checkout goes. The compiler is the WebAssembly clang
# from npm (cmake/wasm/), run by node; a CMake tree of another compiler (an
# older checkout's emscripten) is made anew.
web:
	@sh cmake/install-deps.sh web
	@rm -rf build-web/cmake
	@grep -qs BGI_WASM_TOOLS build-web-cmake/CMakeCache.txt || rm -rf build-web-cmake/CMakeCache.txt build-web-cmake/CMakeFiles
	@sh cmake/wasm/setup.sh build-web-cmake/wasm-tools
	@cmake -S . -B build-web-cmake -DCMAKE_BUILD_TYPE=Release -DBGI_SITE_DIR=$(CURDIR)/build-web \
		-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/wasm/toolchain.cmake -DBGI_WASM_TOOLS=$(CURDIR)/build-web-cmake/wasm-tools >/dev/null
	@cmake --build build-web-cmake -j $(JOBS)

# What runs on the browser tests' set-up outside ctest: the native build,
# the site, puppeteer-core, and the settings of tests/web/harness.mjs.
WEB_TEST_ENV = BGI_SITE_DIR=build-web BGI_BIN_DIR=$(BUILD)/bin BGI_WEB_MODULES=$(BUILD)/web-tests
web-tools: build web
	@sh tests/web/setup.sh $(BUILD)/web-tests

# Each page in headless chromium against the bare page (bench/web_bench.mjs),
# then dragged on a device six times slower (bench/web_slow.sh, root), a
# worker's pictures posted as rows, drawn into an OffscreenCanvas and posted
# to a screen worker that owns it (bench/web_canvas.mjs), an edit's
# first and warm Runs in both browsers (bench/web_edit.mjs), and the press
# of #compare and #compare-pass to the comparison shown (bench/web_compare.mjs).
bench-web: web-tools
	@$(WEB_TEST_ENV) node bench/web_bench.mjs
	@$(WEB_TEST_ENV) sh bench/web_slow.sh
	@$(WEB_TEST_ENV) node bench/web_canvas.mjs
	@$(WEB_TEST_ENV) node bench/web_edit.mjs
	@$(WEB_TEST_ENV) BGI_BROWSER=firefox node bench/web_edit.mjs
	@$(WEB_TEST_ENV) node bench/web_compare.mjs

# How long each page takes to open with its code panel and without (bench/web_open.mjs).
bench-web-open: web-tools
	@$(WEB_TEST_ENV) node bench/web_open.mjs

# The README's pictures of the site, web/site.png, web/stepping.png and web/pixel.png, taken from the built pages.
site-picture: web-tools
	@$(WEB_TEST_ENV) node tests/web/site_picture.mjs web/site.png web/stepping.png web/pixel.png

# The site on 127.0.0.1, on a free port unless WEB_PORT names one (a port
# that is taken stops it with status 2). It says that it builds, then only
# where the site is: the build's own lines go to build-web-cmake/serve-web.log,
# shown if it fails.
WEB_PORT ?= 0
serve-web:
	@mkdir -p build-web-cmake
	@echo "serve-web: building the site first (a fresh clone takes a minute; the lines go to build-web-cmake/serve-web.log)"
	@$(MAKE) web > build-web-cmake/serve-web.log 2>&1 || { cat build-web-cmake/serve-web.log; exit 1; }
	@python3 cmake/serve.py build-web $(WEB_PORT)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DBGI_SANITIZE=ON -DBGI_BENCH=OFF >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && ctest --output-on-failure -j $(JOBS)

# Each program's fuzzer (and the script and trace readers') for FUZZ_SECONDS,
# in a clang build; FUZZERS="trace script" runs only those.
FUZZ_SECONDS ?= 60
FUZZERS ?=
fuzz: deps
	@JOBS=$(JOBS) sh fuzz/run.sh . build-fuzz $(FUZZ_SECONDS) $(FUZZERS)

bench: build
	@for b in $(BUILD)/bin/bench_*; do $$b; done

# The README's table of the programs and docs/names.md's of the Turkish
# names, written from programs.json and web/glossary.json.
docs:
	@node web/doc_tables.mjs

clean:
	rm -rf $(BUILD) build-asan build-fuzz build-web build-web-cmake
