# The two commands of the README: `make test` and `make play`.
# Everything else here is a convenience for developers.

.PHONY: test play setup sanitize sanitize-clang fuzz optimised bench format format-check clean web serve web-test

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

# The clang build with AddressSanitizer, UndefinedBehaviorSanitizer and
# float-cast-overflow, and every test through it (CI's sanitizer run,
# docs/decisions.md); the same build has the fuzz programs.
sanitize-clang:
	tools/setup.sh fuzz
	cmake --preset clang-sanitize
	cmake --build --preset clang-sanitize
	ctest --preset clang-sanitize

# Every fuzz harness for FUZZ_SECONDS (FUZZ_JOBS at once; FUZZ_HARNESSES to
# choose some), docs/fuzzing.md: `make fuzz FUZZ_SECONDS=60`.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
fuzz:
	tools/setup.sh fuzz
	cmake --preset clang-sanitize
	cmake --build --preset clang-sanitize
	fuzz/run.sh build/clang-sanitize $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_HARNESSES)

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

# The game in a web page (docs/web.md): build/web/, staged for serving
# (hashed names, service worker, icons, precompressed copies), served by
# `make serve` (HOST=127.0.0.1, PORT=8080), tested in Chromium by `make web-test`.
# The page is built into an empty folder: staging renames the build's files,
# so they are written again anyway, and no file of an older build is left
# for the service worker to keep.
web:
	tools/setup.sh web
	rm -rf build/web
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build/web-cmake -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
		-DQUILLON_WEB_PAGE_DIR=$(CURDIR)/build/web
	NODE_PATH=/usr/share/nodejs cmake --build build/web-cmake -j4
	python3 web/stage_page.py build/web
	@web/size_report.sh build/web

serve: web
	HOST=$(or $(HOST),127.0.0.1) PORT=$(or $(PORT),8080) python3 web/serve.py

web-test: web
	web/run_tests.sh

format:
	tools/format.sh

format-check:
	tools/format.sh --check

clean:
	rm -rf build
