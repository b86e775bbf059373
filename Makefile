# Set-up, build, run and test in one step each; see README.md.
BUILD ?= build
WERROR ?= $(if $(CI),ON,OFF)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# BENCH=ON also builds the benchmarks beside the tests (CI does, so that none rots unbuilt).
BENCH ?= OFF
CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVANTA_WERROR=$(WERROR)

.PHONY: all deps configure build app run test test-sanitized bench clean format format-check

all: build

deps:
	@bash scripts/deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DQUORVANTA_BENCH=$(BENCH) > /dev/null

build: configure
	@cmake --build $(BUILD)

# The program itself is built apart from the tests, whose build keeps assert() in. CI builds it
# too, so that what only a build without the assertions shows fails there.
app: deps
	@cmake -S . -B $(BUILD)-app $(CMAKE_FLAGS) -DQUORVANTA_TESTS=OFF -DQUORVANTA_BENCH=OFF > /dev/null
	@cmake --build $(BUILD)-app

run: app
	./$(BUILD)-app/src/quorvanta

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Every test runs again under AddressSanitizer and UndefinedBehaviorSanitizer, built apart in its
# own folder with the program the end-to-end tests start, where each test carries its binary's
# name as a label (ctest -L test_store runs one binary's).
# It measures resident memory, to which the sanitizer's bookkeeping for each thread adds.
SANITIZED_SKIP = PasswordHash.SignInsOnManyThreadsLeaveNoWorkingMemoryResident
# A regular expression that matches any one of the names, whole.
space := $(subst ,, )
one_of = ^($(subst $(space),|,$(strip $(1))))$$
test-sanitized: deps
	@cmake -S . -B $(BUILD)-sanitize $(CMAKE_FLAGS) -DQUORVANTA_SANITIZE=ON -DQUORVANTA_BENCH=OFF > /dev/null
	@cmake --build $(BUILD)-sanitize -j $(JOBS)
	cd $(BUILD)-sanitize && ctest --output-on-failure --no-tests=error -j $(JOBS) \
	  -E '$(call one_of,$(SANITIZED_SKIP))'

bench: deps
	@cmake -S . -B $(BUILD)-bench $(CMAKE_FLAGS) -DQUORVANTA_TESTS=OFF -DQUORVANTA_BENCH=ON > /dev/null
	@cmake --build $(BUILD)-bench --target run_benchmarks

format:
	@find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

# Fails, naming the lines, when a source differs from what .clang-format makes of it.
format-check: deps
	@find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format --dry-run -Werror

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-app $(BUILD)-sanitize
