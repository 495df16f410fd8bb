# Two set-up commands: `make run` and `make test` (see README.md).
BUILD     := build
SANITIZED := build-sanitize
JOBS      := $(shell nproc)

.PHONY: run test bench deps build sanitized screenshot check-deps install python install-python clean

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

$(SANITIZED)/build.ninja:
	cmake -S . -B $(SANITIZED) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCONDOTTO_SANITIZE=ON -DCONDOTTO_BENCH=OFF

sanitized: deps $(SANITIZED)/build.ninja
	cmake --build $(SANITIZED) -j $(JOBS)

# Every test, in the normal build and again under AddressSanitizer + UBSan.
test: build sanitized
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ctest --test-dir $(SANITIZED) --output-on-failure -j $(JOBS)

# Every Debian package whose files the build read must come with the install
# list: what a fresh machine has after scripts/install-deps.sh.
check-deps: build
	/usr/bin/python3 scripts/check-deps.py $(BUILD)

run: build
	@bash scripts/run.sh $(BUILD)/bin

bench: build
	$(BUILD)/bin/condotto_bench

# A picture of the window after a default run, rendered under Xvfb.
screenshot: build
	bash scripts/screenshot.sh $(BUILD)/bin docs/screenshot.png docs/map.png

# The programs, the desktop entry and the Python module under PREFIX
# (default /usr/local; DESTDIR works as usual).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# Only the Python module, without the window and the benchmarks, and its
# install under PREFIX (PREFIX=$$HOME/.local: the user site).
PYTHON_BUILD := build-python
$(PYTHON_BUILD)/build.ninja:
	cmake -S . -B $(PYTHON_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCONDOTTO_WINDOW=OFF -DCONDOTTO_BENCH=OFF

python: deps $(PYTHON_BUILD)/build.ninja
	cmake --build $(PYTHON_BUILD) -j $(JOBS) --target _condotto

install-python: python
	cmake --install $(PYTHON_BUILD) --component python --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(SANITIZED) $(PYTHON_BUILD)
