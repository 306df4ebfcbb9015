# The two everyday commands: `make run` and `make test`. Both install what they need first.
PRESET ?= debug
BUILD_DIR := build/$(PRESET)

.PHONY: deps configure build run test bench clean

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

run: build
	$(BUILD_DIR)/quillo_desktop

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$$(nproc)

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release --target quillo_bench
	build/release/bench/quillo_bench

clean:
	rm -rf build
