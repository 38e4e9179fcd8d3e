# The two commands of the README. Both install what is missing first (scripts/install-deps).
BUILD_DIR ?= build
CMAKE_FLAGS ?=

.PHONY: all deps configure build test run format clean fuzz sanitize bench package

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR)

# Every test, through CTest.
test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j2

# The client against the stand-in service with its demo accounts.
run: build
	@scripts/run $(BUILD_DIR)

# The fuzz targets (clang, libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer), each
# for a bounded time over the corpus kept in fuzz/corpus/.
fuzz: deps
	@scripts/fuzz

# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/).
sanitize: deps
	@scripts/sanitize

# One table of measured figures (build-bench/, optimised).
bench: deps
	@scripts/bench

# The two Debian packages, velmora and velmora-service (build-package/).
package: deps
	@scripts/package

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD_DIR)
