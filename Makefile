# The two commands of the README: `make test` and `make play`.
# Everything else here is a convenience for developers.

.PHONY: test play setup sanitize optimised bench format format-check clean web serve web-test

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

# The optimised build (the benchmarks among it) and every test through it:
# what the optimiser changes (warnings, undefined behaviour that only shows
# at -O2) is caught before a release.
optimised:
	tools/setup.sh bench
	cmake --preset release
	cmake --build --preset release
	ctest --preset release

bench:
	tools/setup.sh bench
	cmake --preset release
	cmake --build --preset release
	for bench in build/release/bench/*_bench; do "$$bench" || exit 1; done

# The game in a web page (docs/web.md): build/web/, served on localhost by
# `make serve` (PORT=8080), tested in Chromium by `make web-test`.
web:
	tools/setup.sh web
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build/web-cmake -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
		-DQUILLON_WEB_PAGE_DIR=$(CURDIR)/build/web
	NODE_PATH=/usr/share/nodejs cmake --build build/web-cmake -j4
	@web/size_report.sh build/web

serve: web
	python3 web/serve.py $(or $(PORT),8080)

web-test: web
	web/run_tests.sh

format:
	tools/format.sh

format-check:
	tools/format.sh --check

clean:
	rm -rf build
