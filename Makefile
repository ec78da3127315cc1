# make [EXE=talun] [CXX=g++] [M32=1]: the default goal, as testing frameworks build engines
#            (make -j EXE=NAME): the engine users run, profile-guided with its bench signature
#            checked, copied to ./EXE; M32=1 for the 32-bit engine. Nothing is installed.
# make run: build the 64-bit engine (profile-guided) and start it at the console, in data/
#            where its book is.
# make test: install missing build packages, build the 64-bit, 32-bit and sanitizer builds
#            and run every test in each, then the threaded tests under ThreadSanitizer.
# make bench: build and run the speed benchmarks, then compare the search speed of this
#            build and of its profile-guided build with a build of BASELINE, and perft
#            with Debian's stockfish, side by side.
# make pgo: a profile-guided build of the 64-bit engine and its programs in build/pgo.
# make fuzz: build the libFuzzer targets of fuzz/ with clang and run each for FUZZ_SECONDS
#            seconds, from its seeds in fuzz/seeds/NAME and its corpus in build/fuzz/corpus/NAME.
# make install [PREFIX=/usr/local]: the 64-bit engine (profile-guided) in PREFIX/bin, its
#            book, the test suite and a PolyGlot settings file in PREFIX/share/talun (where
#            the engine looks for its book when its working directory has none), the man
#            page, the README, and xboard's plugin file and logo under PREFIX/share.
JOBS ?= $(shell nproc)
CONFIGS := 64 32 sanitize tsan
FLAGS_64 :=
FLAGS_32 := -DTALUN_M32=ON
FLAGS_sanitize := -DTALUN_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
FLAGS_tsan := -DTALUN_TSAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
# ThreadSanitizer is slow and only finds anything where threads run: the threaded tests alone,
# the command loop beside its jobs among them.
TESTS_tsan := -R '^(Threads\.|SharedTable\.|TablebaseThreads\.|TablebaseSearchThreads\.|JobRules\.|script\.(threads|search_input))'
FUZZ_SECONDS ?= 60
# The commit whose search speed make bench compares with.
BASELINE ?= 24630d9
BENCH_ROUNDS ?= 9
PREFIX ?= /usr/local
TALUN ?= build/pgo/talun
FUZZ_TARGETS := $(patsubst fuzz/%_fuzz.cpp,%,$(wildcard fuzz/*_fuzz.cpp))
# Inputs longer than this are not tried: FEN texts are short, a position's move list runs to
# thousands of plies, a session to hundreds of lines, a small table file to a few thousand
# bytes, the other files to a few pages.
FUZZ_MAX_LEN = $(if $(filter fen,$(1)),512,$(if $(filter position command_loop syzygy,$(1)),16384,4096))
# A session grows long at once (libFuzzer otherwise lengthens its inputs slowly), from
# words of the protocols.
FUZZ_OPTIONS = $(if $(filter command_loop,$(1)),-len_control=0) \
	$(if $(wildcard fuzz/$(1).dict),-dict=fuzz/$(1).dict)

# The compiler given on the command line or in the environment gets a build directory of its
# own, so that the one make run and make install share keeps its compiler.
ENGINE_DIR := build/pgo$(if $(filter 1,$(M32)),32)$(if $(filter command line environment,$(origin CXX)),-$(notdir $(CXX)))
ENGINE_FLAGS := $(if $(filter 1,$(M32)),-DTALUN_M32=ON) \
	$(if $(filter command line environment,$(origin CXX)),-DCMAKE_CXX_COMPILER=$(CXX))
EXE ?= talun

.PHONY: engine run test deps bench pgo fuzz fuzz-build install install-files

engine:
	JOBS=$(JOBS) TARGETS=talun bash tools/pgo-build.sh $(ENGINE_DIR) $(ENGINE_FLAGS)
	cp -f $(ENGINE_DIR)/talun $(EXE)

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
	cd build/$(1) && ctest --output-on-failure -j $$(JOBS) $$(TESTS_$(1))
endef
$(foreach config,$(CONFIGS),$(eval $(call CONFIG_RULES,$(config))))

# The engine people run is the profile-guided build, which searches the same tree (its bench
# signature is checked) some 8-10% faster; only the engine, not the tests and benchmarks.
run: deps
	JOBS=$(JOBS) TARGETS=talun bash tools/pgo-build.sh build/pgo
	mkdir -p data
	cd data && ../build/pgo/talun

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
	$(MAKE) --no-print-directory fuzz-build
	$(foreach target,$(FUZZ_TARGETS),mkdir -p build/fuzz/corpus/$(target) && \
		build/fuzz/$(target)_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=$(call FUZZ_MAX_LEN,$(target)) $(call FUZZ_OPTIONS,$(target)) \
		-timeout=30 -print_final_stats=1 build/fuzz/corpus/$(target) fuzz/seeds/$(target) &&) true

# The build of CMake's TALUN_FUZZ option, with clang: the same sources as every build.
fuzz-build:
	cmake -S . -B build/fuzz -DTALUN_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	cmake --build build/fuzz -j $(JOBS) --target $(addsuffix _fuzz,$(FUZZ_TARGETS))

install: deps
	JOBS=$(JOBS) TARGETS=talun bash tools/pgo-build.sh build/pgo
	$(MAKE) install-files

# The man page, xboard's plugin file and logo go where Debian's engines put theirs, so that
# man finds the page and xboard lists the engine in its engine dialogs.
install-files:
	install -d $(DESTDIR)$(PREFIX)/bin $(DESTDIR)$(PREFIX)/share/talun \
		$(DESTDIR)$(PREFIX)/share/man/man6 $(DESTDIR)$(PREFIX)/share/doc/talun \
		$(DESTDIR)$(PREFIX)/share/games/plugins/xboard $(DESTDIR)$(PREFIX)/share/games/plugins/logos
	install -m 755 $(TALUN) $(DESTDIR)$(PREFIX)/bin/talun
	install -m 644 data/book.txt tests/suites/tactics.epd $(DESTDIR)$(PREFIX)/share/talun
	printf '[PolyGlot]\nEngineDir = %s\nEngineCommand = %s\n' $(PREFIX)/share/talun \
		$(PREFIX)/bin/talun > $(DESTDIR)$(PREFIX)/share/talun/polyglot.ini
	gzip -9n < docs/talun.6 > $(DESTDIR)$(PREFIX)/share/man/man6/talun.6.gz
	chmod 644 $(DESTDIR)$(PREFIX)/share/man/man6/talun.6.gz
	install -m 644 README.md $(DESTDIR)$(PREFIX)/share/doc/talun
	printf 'plugin spec 0.0\n%s\nchess,fischerandom\n' $(PREFIX)/bin/talun \
		> $(DESTDIR)$(PREFIX)/share/games/plugins/xboard/talun.eng
	install -m 644 data/talun.png $(DESTDIR)$(PREFIX)/share/games/plugins/logos
