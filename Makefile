# The two commands a new user needs: `make play` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: play test build setup sanitize tsan bench fuzz clean format

setup:
	@scripts/setup

build: setup
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

play: build
	./build/ridgeback

test: build
	ctest --preset default -j $(JOBS)

sanitize: setup
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# The SDKs' threads under ThreadSanitizer (build-tsan/): the ads and services tests, in a test
# binary of their own so that CI builds no more under TSan than they need.
tsan: setup
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS) --target ridgeback_sdk_tests
	TSAN_OPTIONS=halt_on_error=1 ./build-tsan/ridgeback_sdk_tests --gtest_brief=1

bench: build
	@scripts/bench-smoke build

# Fuzzes each target for FUZZ_SECONDS (default 60) from its seed corpus in fuzz/corpus/<name>.
FUZZ_SECONDS ?= 60
fuzz: setup
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@for f in build-fuzz/fuzz_*; do n=$${f#build-fuzz/fuzz_}; mkdir -p build-fuzz/corpus-$$n; \
	  $$f -max_total_time=$(FUZZ_SECONDS) build-fuzz/corpus-$$n fuzz/corpus/$$n || exit 1; done

format:
	clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	rm -rf build build-debug build-sanitize build-tsan build-fuzz
