# The two commands of the project: `make run` plays the game, `make test` runs every test.
# Both install missing packages, configure and build first.
PRESET ?= release
JOBS ?= $(shell nproc)
BUILD_DIR := build/$(PRESET)
ARGS ?= play

.PHONY: deps configure build run test bench asan format format-check clean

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

format:
	find src tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

format-check:
	bash scripts/check-format.sh

clean:
	rm -rf build
