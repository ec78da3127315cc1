# make run: build the 64-bit engine and start it at the console, in data/ where its book is.
# make test: build the 64-bit, 32-bit and sanitizer builds and run every test in each.
JOBS ?= $(shell nproc)
CONFIGS := 64 32 sanitize
FLAGS_64 :=
FLAGS_32 := -DTALUN_M32=ON
FLAGS_sanitize := -DTALUN_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run test deps bench $(addprefix build-,$(CONFIGS)) $(addprefix test-,$(CONFIGS))

deps:
	@bash tools/install-deps.sh

build-%: deps
	cmake -S . -B build/$* $(FLAGS_$*) > /dev/null
	cmake --build build/$* -j $(JOBS)

test-%: build-%
	cd build/$* && ctest --output-on-failure -j $(JOBS)

run: build-64
	cd data && ../build/64/talun

test: $(addprefix test-,$(CONFIGS))

bench: build-64
	for program in $(basename $(notdir $(wildcard bench/*.cpp))); do build/64/$$program || exit 1; done
