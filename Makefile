# The two commands of the project: `make run` plays the game, `make test` runs every test.
# Both install missing packages, configure and build first.
PRESET ?= release
JOBS ?= $(shell nproc)
BUILD_DIR := build/$(PRESET)
ARGS ?= play

FUZZ_SECONDS ?= 25
FUZZ_TARGETS := save-plain save-enciphered content

.PHONY: deps configure build run test bench asan fuzz fuzz-build web-deps web web-test web-browser-test \
	serve format format-check clean

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

# Without a display (and without ARGS of one's own), the window cannot open: play headless instead.
run: build
	@if [ "$(origin ARGS)" = file ] && [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		echo "make run: no display to open the game's window on; playing two minutes headless instead"; \
		./$(BUILD_DIR)/larkspur run --headless --seconds 120; \
	else \
		./$(BUILD_DIR)/larkspur $(ARGS); \
	fi

test: build
	ctest --preset $(PRESET) -j $(JOBS)

bench: build
	./$(BUILD_DIR)/larkspur_bench

asan:
	$(MAKE) test PRESET=asan

# Each libFuzzer target (ASan and UBSan) for FUZZ_SECONDS on its corpus under fuzz/corpus/; what it
# finds new goes to build/fuzz/corpus, crashes to build/fuzz/artifacts.
fuzz-build: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS) --target $(addprefix fuzz-,$(FUZZ_TARGETS))

fuzz: fuzz-build
	@mkdir -p build/fuzz/artifacts
	@for t in $(FUZZ_TARGETS); do \
		mkdir -p build/fuzz/corpus/$$t; \
		echo "== fuzz-$$t for $(FUZZ_SECONDS) s"; \
		./build/fuzz/fuzz-$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
			-artifact_prefix=build/fuzz/artifacts/$$t- build/fuzz/corpus/$$t fuzz/corpus/$$t \
			2>build/fuzz/$$t.log || { tail -n 60 build/fuzz/$$t.log; exit 1; }; \
		grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' build/fuzz/$$t.log; \
	done

# The browser build (WebAssembly with emscripten): `make web` builds the page and the tests,
# `make web-test` runs the tests under node and then the page's in headless chromium (with the
# desktop build for the saves that move between the two), `make serve` serves the page.
WEB_JOBS ?= 3
WEB_PORT ?= 8080

web-deps: deps
	bash scripts/install-web-deps.sh

web: web-deps
	cmake --preset web
	cmake --build --preset web -j $(WEB_JOBS)

web-test: web
	ctest --preset web -j $(WEB_JOBS)
	$(MAKE) web-browser-test

# tests/web/node_modules holds the test tools only, as tests/web/package-lock.json pins them.
web-browser-test: web build
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	LARKSPUR_BINARY=$(CURDIR)/$(BUILD_DIR)/larkspur node --test --test-concurrency=1 tests/web/page.test.mjs

serve: web
	node tests/web/serve.mjs --port $(WEB_PORT) build/web

format:
	find src tests bench fuzz -name '*.h' -o -name '*.cpp' | xargs clang-format -i

format-check:
	bash scripts/check-format.sh

clean:
	rm -rf build
