# The README's two commands: `make run` and `make test`. Also `make bench`,
# `make fuzz`, `make format`, `make format-check` and `make ci`.
BUILD_TYPE ?= RelWithDebInfo
SANITIZE   ?=
WERROR     ?= 0
GUI        ?= 1
JOBS       ?= $(shell nproc)
BENCH      ?=
CTEST_ARGS ?=
FUZZ_DIR   ?= build-fuzz

# One build folder per sanitizer setting, so that an instrumented build never
# reuses objects compiled without it (or the other way round).
comma := ,
ifeq ($(SANITIZE),)
BUILD_DIR ?= build
else ifeq ($(SANITIZE),thread)
BUILD_DIR ?= build-tsan
else ifeq ($(filter address address$(comma)undefined undefined$(comma)address,$(SANITIZE)),$(SANITIZE))
BUILD_DIR ?= build-asan
else
BUILD_DIR ?= build-$(subst $(comma),-,$(SANITIZE))
endif

# Let ccache reuse objects between checkouts in different folders (CI clones anew).
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DSLIDORA_SANITIZE=$(SANITIZE) \
	-DSLIDORA_WERROR=$(if $(filter 1 ON on yes,$(WERROR)),ON,OFF) \
	-DSLIDORA_BUILD_GUI=$(if $(filter 0 OFF off no,$(GUI)),OFF,ON)
# What the folder was last configured with; a different request configures it again.
CONFIG_STAMP = $(BUILD_DIR)/make-configure.flags

.PHONY: all deps deps-bench configure build run test bench fuzz format format-check ci clean

all: build

deps:
	@bash scripts/install-deps.sh

deps-bench:
	@bash scripts/install-deps.sh bench

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ] || [ "$$(cat $(CONFIG_STAMP) 2>/dev/null)" != "$(CMAKE_FLAGS)" ]; then \
		cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) && echo "$(CMAKE_FLAGS)" > $(CONFIG_STAMP); \
	fi

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Starts the program on the library of the settings (the default beside the build).
run: build
	$(BUILD_DIR)/bin/slidora

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

bench: deps-bench build
	BUILD_DIR=$(abspath $(BUILD_DIR)) bash bench/run.sh $(BENCH)

fuzz: deps
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_CXX_COMPILER=clang++ -DSLIDORA_BUILD_FUZZ=ON \
		-DSLIDORA_BUILD_TESTS=OFF -DSLIDORA_BUILD_BENCH=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	BUILD_DIR=$(abspath $(FUZZ_DIR)) bash fuzz/run.sh

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

# What CI runs (.ci/run): format, a build that treats warnings as errors with
# every test, and the headless tests under AddressSanitizer and UBSan.
ci:
	bash .ci/run

clean:
	rm -rf $(BUILD_DIR) build build-asan build-tsan $(FUZZ_DIR)
