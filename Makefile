# The two commands a new user needs: `make play` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: play test build setup sanitize bench clean format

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

bench: build
	@scripts/bench-smoke build

format:
	clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	rm -rf build build-debug build-sanitize
