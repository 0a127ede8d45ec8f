# The two set-up commands: `make run` and `make test`. Everything else is for developers.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build configure deps bench fuzz clean check-format check-layers sanitize install uninstall package

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/bin/corrim ]; then exec $(BUILD)/bin/corrim; \
	 else echo "The organizer was not built: see the build's messages above." >&2; exit 1; fi

# Both programs, their help page, menu entries and icons under PREFIX (DESTDIR in front, for a
# staged install); uninstall removes what the install put there, by the list it left behind.
PREFIX ?= /usr/local
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

uninstall:
	@DESTDIR="$(DESTDIR)" scripts/uninstall "$(PREFIX)"

# The Debian package, from the same install rules, into $(BUILD)/.
package: build
	@cd $(BUILD) && cpack -G DEB

# The format and layer checks and the sanitizer pass come first so that ctest's summary is the
# last word.
test: build check-format check-layers sanitize
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600 --resource-spec-file e2e-displays.json

check-format: deps
	@scripts/check-format

# No include circles, and no room of the organizer includes one above it.
check-layers:
	@scripts/check-layers

sanitize: deps
	@JOBS=$(JOBS) scripts/sanitize-tests $(BUILD)-asan

bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; $$b; done

# Coverage-guided fuzzing with clang's libFuzzer; FUZZ_SECONDS per target.
FUZZ_SECONDS ?= 60
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B fuzz-build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORRIM_FUZZ=ON >/dev/null
	@cmake --build fuzz-build -j $(JOBS) --target fuzzers
	@for f in fuzz-build/bin/fuzz_*; do n=$$(basename $$f); \
	  mkdir -p fuzz-build/corpus/$$n; \
	  echo "== $$n"; $$f -max_total_time=$(FUZZ_SECONDS) fuzz-build/corpus/$$n tests/fuzz/corpus/$$n || exit 1; done

clean:
	rm -rf $(BUILD) $(BUILD)-asan fuzz-build
