# make run: build the 64-bit engine and start it at the console, in data/ where its book is.
# make test: install missing build packages, build the 64-bit, 32-bit and sanitizer builds
#            and run every test in each.
# make bench: build and run the speed benchmarks, then compare the search speed of this
#            build and of its profile-guided build with a build of BASELINE, and perft
#            with Debian's stockfish, side by side.
# make pgo: a profile-guided build of the 64-bit engine and its programs in build/pgo.
# make fuzz: build the libFuzzer target with clang and run it for FUZZ_SECONDS seconds.
# make install [PREFIX=/usr/local]: the 64-bit engine in PREFIX/bin, its book, the test
#            suite and a PolyGlot settings file in PREFIX/share/talun (the directory an
#            interface starts it in, since the engine reads its book from there).
JOBS ?= $(shell nproc)
CONFIGS := 64 32 sanitize
FLAGS_64 :=
FLAGS_32 := -DTALUN_M32=ON
FLAGS_sanitize := -DTALUN_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
FUZZ_SECONDS ?= 60
# The commit whose search speed make bench compares with.
BASELINE ?= aa50bf9
BENCH_ROUNDS ?= 5
PREFIX ?= /usr/local
TALUN ?= build/64/talun
FUZZ_SOURCES := $(filter-out src/frontend/main.cpp,$(shell find src -name '*.cpp'))

.PHONY: run test deps bench pgo fuzz install install-files

deps:
	@bash tools/install-deps.sh

# Explicit rules per build: make skips pattern rules for phony targets, so build-% and test-%
# as patterns would silently do nothing.
define CONFIG_RULES
.PHONY: build-$(1) test-$(1)
build-$(1): deps
	cmake -S . -B build/$(1) $$(FLAGS_$(1)) > /dev/null
	cmake --build build/$(1) -j $$(JOBS)

test-$(1): build-$(1)
	cd build/$(1) && ctest --output-on-failure -j $$(JOBS)
endef
$(foreach config,$(CONFIGS),$(eval $(call CONFIG_RULES,$(config))))

run: build-64
	mkdir -p data
	cd data && ../build/64/talun

test: $(addprefix test-,$(CONFIGS))

pgo: deps
	JOBS=$(JOBS) bash tools/pgo-build.sh build/pgo

bench: build-64 pgo
	for program in $(basename $(notdir $(wildcard bench/*.cpp))); do build/64/$$program || exit 1; done
	JOBS=$(JOBS) bash tools/baseline-build.sh $(BASELINE) build/baseline
	ROUNDS=$(BENCH_ROUNDS) bash tools/compare-speed.sh build/baseline/build build/64 build/pgo
	bash tools/stockfish-perft.sh build/64/talun

fuzz:
	@command -v clang++ > /dev/null || { echo "make fuzz needs clang and libclang-rt-14-dev"; exit 1; }
	mkdir -p build/fuzz/corpus
	clang++ -std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -Isrc -o build/fuzz/fen_fuzz \
		fuzz/fen_fuzz.cpp $(FUZZ_SOURCES)
	build/fuzz/fen_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=512 -print_final_stats=1 \
		build/fuzz/corpus fuzz/seeds

install: build-64
	$(MAKE) install-files

install-files:
	install -d $(DESTDIR)$(PREFIX)/bin $(DESTDIR)$(PREFIX)/share/talun
	install -m 755 $(TALUN) $(DESTDIR)$(PREFIX)/bin/talun
	install -m 644 data/book.txt tests/suites/tactics.epd $(DESTDIR)$(PREFIX)/share/talun
	printf '[PolyGlot]\nEngineDir = %s\nEngineCommand = %s\n' $(PREFIX)/share/talun \
		$(PREFIX)/bin/talun > $(DESTDIR)$(PREFIX)/share/talun/polyglot.ini
