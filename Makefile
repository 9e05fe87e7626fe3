# The README's two commands: `make run` and `make test`. Also `make bench` and `make fuzz`.
BUILD_DIR  ?= build
FUZZ_DIR   ?= build-fuzz
BUILD_TYPE ?= RelWithDebInfo
SANITIZE   ?=
JOBS       ?= $(shell nproc)
BENCH      ?=
# Let ccache reuse objects between checkouts in different folders (CI clones anew).
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DSLIDORA_SANITIZE=$(SANITIZE)

.PHONY: all deps deps-bench configure build run test bench fuzz format clean

all: build

deps:
	@bash scripts/install-deps.sh

deps-bench:
	@bash scripts/install-deps.sh bench

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Starts the program on the library of the settings (the default beside the build).
run: build
	$(BUILD_DIR)/bin/slidora

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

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

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_DIR)
