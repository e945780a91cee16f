# The two set-up commands: `make run` and `make test`.
JOBS ?= $(shell nproc)
CMAKE ?= cmake
CPACK ?= cpack
FUZZ_SECONDS ?= 30
PREFIX ?= /usr/local

.PHONY: all run test bench fuzz install deb clean

all:
	$(CMAKE) -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNAK_TESTS=OFF
	$(CMAKE) --build build -j $(JOBS)

run: all
	./build/vornak examples/*.85P

# The program, its data files and the help file under PREFIX (bin/ and
# share/vornak/); PREFIX=$HOME/.local needs no root. DESTDIR is honoured.
install: all
	$(CMAKE) --install build --prefix "$(PREFIX)"

# The Debian package build/vornak_VERSION_ARCH.deb (needs help2man, and
# dpkg-shlibdeps from dpkg-dev).
deb: all
	cd build && $(CPACK) -G DEB

test:
	$(CMAKE) -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DVORNAK_SANITIZE=ON -DVORNAK_WERROR=ON
	$(CMAKE) --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS)

bench:
	$(CMAKE) -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVORNAK_TESTS=OFF -DVORNAK_BENCH=ON
	$(CMAKE) --build build-bench -j $(JOBS)
	@set -e; for b in build-bench/bench/*; do [ -x "$$b" ] && echo "== $$b" && "$$b"; done

fuzz:
	CXX=clang++ $(CMAKE) -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNAK_TESTS=OFF -DVORNAK_FUZZ=ON
	$(CMAKE) --build build-fuzz -j $(JOBS)
	@# Absolute corpus paths: a target may change its working directory.
	@set -e; mkdir -p build-fuzz/corpus; for f in build-fuzz/fuzz/*; do [ -x "$$f" ] || continue; \
	  n=$$(basename $$f); mkdir -p build-fuzz/corpus/$$n; echo "== $$n"; \
	  seeds=$(CURDIR)/tests/fuzz_seeds/$$n; [ -d "$$seeds" ] || seeds=; \
	  "$$f" -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 $(CURDIR)/build-fuzz/corpus/$$n $$seeds \
	    >build-fuzz/$$n.log 2>&1 || { tail -40 build-fuzz/$$n.log; exit 1; }; tail -3 build-fuzz/$$n.log; done

clean:
	rm -rf build build-test build-bench build-fuzz build-release build-clang build-layers
