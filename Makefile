# The two commands of the README: `make test` and `make play`.
# Everything else here is a convenience for developers.

.PHONY: test play setup sanitize bench format format-check clean

test:
	tools/setup.sh test
	cmake --preset debug
	cmake --build --preset debug
	ctest --preset debug

play:
	tools/setup.sh play
	@tools/play.sh

sanitize:
	tools/setup.sh test
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize

bench:
	tools/setup.sh bench
	cmake --preset release
	cmake --build --preset release
	for bench in build/release/bench/*_bench; do "$$bench" || exit 1; done

format:
	tools/format.sh

format-check:
	tools/format.sh --check

clean:
	rm -rf build
