# The two commands of the project: `make run` plays the game, `make test` runs every test.
# Both install missing packages, configure and build first.
PRESET ?= release
JOBS ?= $(shell nproc)
BUILD_DIR := build/$(PRESET)
ARGS ?= run --headless --seconds 120

.PHONY: deps configure build run test bench asan web-deps web web-test format format-check clean

deps:
	bash scripts/install-deps.sh

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	./$(BUILD_DIR)/larkspur $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

bench: build
	./$(BUILD_DIR)/larkspur_bench

asan:
	$(MAKE) test PRESET=asan

# The browser build (WebAssembly with emscripten); its tests run under node.
WEB_JOBS ?= 3

web-deps: deps
	bash scripts/install-web-deps.sh

web: web-deps
	cmake --preset web
	cmake --build --preset web -j $(WEB_JOBS)

web-test: web
	ctest --preset web -j $(WEB_JOBS)

format:
	find src tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

format-check:
	bash scripts/check-format.sh

clean:
	rm -rf build
