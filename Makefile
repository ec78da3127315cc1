# make run: build the 64-bit engine and start it at the console, in data/ where its book is.
# make test: install missing build packages, build the 64-bit, 32-bit and sanitizer builds
#            and run every test in each.
# make bench: build and run the speed benchmarks.
# make fuzz: build the libFuzzer target with clang and run it for FUZZ_SECONDS seconds.
JOBS ?= 6
CONFIGS := 64 32 sanitize
FLAGS_64 :=
FLAGS_32 := -DTALUN_M32=ON
FLAGS_sanitize := -DTALUN_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
FUZZ_SECONDS ?= 60
FUZZ_SOURCES := $(filter-out src/frontend/main.cpp,$(shell find src -name '*.cpp'))

.PHONY: run test deps bench fuzz $(addprefix build-,$(CONFIGS)) $(addprefix test-,$(CONFIGS))

deps:
	@bash tools/install-deps.sh

build-%: deps
	cmake -S . -B build/$* $(FLAGS_$*) > /dev/null
	cmake --build build/$* -j $(JOBS)

test-%: build-%
	cd build/$* && ctest --output-on-failure -j $(JOBS)

run: build-64
	mkdir -p data
	cd data && ../build/64/talun

test: $(addprefix test-,$(CONFIGS))

bench: build-64
	for program in $(basename $(notdir $(wildcard bench/*.cpp))); do build/64/$$program || exit 1; done

fuzz:
	@command -v clang++ > /dev/null || { echo "make fuzz needs clang and libclang-rt-14-dev"; exit 1; }
	mkdir -p build/fuzz/corpus
	clang++ -std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -Isrc -o build/fuzz/fen_fuzz \
		fuzz/fen_fuzz.cpp $(FUZZ_SOURCES)
	build/fuzz/fen_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=512 -print_final_stats=1 \
		build/fuzz/corpus fuzz/seeds
