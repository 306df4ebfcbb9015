# The two everyday commands: `make run` and `make test`. Both install what they need first.
PRESET ?= debug
BUILD_DIR := build/$(PRESET)
# Warnings are errors, as in CI, for `make run` too: the two commands then compile with the same
# flags, so a `make test` after a first `make run` reuses every object instead of compiling it all
# again. `make run WERROR=OFF` builds past a warning of a newer compiler.
WERROR ?= ON

.PHONY: deps configure build run test asan screenshots bench clean

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) -DQUILLO_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

# Only the program and its application library: a first run waits for no test.
run: configure
	@cmake --build --preset $(PRESET) --target quillo_desktop
	$(BUILD_DIR)/quillo_desktop

# After the whole suite, the tests of the layers below the screens run again under the address
# and undefined-behaviour sanitizers.
test: WERROR := ON
test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$$(nproc)
	@$(MAKE) --no-print-directory asan

# Builds (in build/asan) and runs only the tests that `make test` runs under the sanitizers.
asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	ctest --preset asan -j$$(nproc)

# Runs the screen and widget tests, which leave build/<preset>/screenshots/<screen>-<state>.png.
screenshots: build
	rm -rf $(BUILD_DIR)/screenshots
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$$(nproc) \
	    -L '^screens$$' -R '\.UTC$$'
	@echo "Screenshots in $(BUILD_DIR)/screenshots:" && ls $(BUILD_DIR)/screenshots

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release --target quillo_bench
	build/release/bench/quillo_bench

clean:
	rm -rf build
