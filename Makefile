# The two entry points for a fresh Debian machine: `make run` and `make test`.
BUILD ?= build
# Where `make install` puts the program; DESTDIR (empty) stages it elsewhere.
PREFIX ?= /usr/local
DESTDIR ?=
# The Debian package is built for /usr in a folder of its own.
PACKAGE_BUILD ?= build-package
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Checked builds, each in a folder of its own (see README, "Development").
SANITIZE_BUILD ?= build-sanitize
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = measurement_file settings_file number_reader text_decoding page_geometry journal_reader
LINT_BUILD ?= build-lint
# ccache, where installed, keeps the rebuilds of the checked builds short.
CCACHE := $(shell command -v ccache 2>/dev/null)
LAUNCHER := $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE))

.PHONY: deps configure build run test bench clean fuzz-deps fuzz sanitize sanitize-thread \
	install package lint-deps lint

deps:
	@sh tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/morvane

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The program, its manual, desktop entry, icons, MIME type, metainfo and
# manual page under $(DESTDIR)$(PREFIX). Only the program itself is built.
install: configure
	@cmake --build $(BUILD) -j $(JOBS) --target morvane
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)

# A Debian package (.deb) of the program for /usr, in $(PACKAGE_BUILD).
package: deps
	@cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
		-DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON $(LAUNCHER) >/dev/null
	@cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target morvane
	cd $(PACKAGE_BUILD) && cpack -G DEB
	@ls $(PACKAGE_BUILD)/*.deb

bench: build
	@for b in $(BUILD)/bench/*_bench; do [ -x "$$b" ] && "$$b"; done

# Every test with AddressSanitizer and UndefinedBehaviorSanitizer; the first
# fault ends the test that met it. The virtual port's tests preload their
# library ahead of the sanitizer's runtime (verify_asan_link_order=0 lets
# them). A test that caps the address space to provoke a failed allocation
# cannot run here: the sanitizer reserves terabytes of shadow memory and
# reports any allocation it cannot make as a fault of its own.
# Both sanitizer builds check the thread contracts too (MORVANE_CHECKS).
SANITIZE_SKIP ?= ForWantOfMemory
sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DMORVANE_SANITIZE=address,undefined -DMORVANE_CHECKS=ON $(LAUNCHER) >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen \
		ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:verify_asan_link_order=0 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS) -E '$(SANITIZE_SKIP)'

# The tests that run the measurement's threads, with ThreadSanitizer.
sanitize-thread: deps
	@cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DMORVANE_SANITIZE=thread -DMORVANE_CHECKS=ON $(LAUNCHER) >/dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target thread-tests
	@set -e; for t in $$(cat $(TSAN_BUILD)/thread-tests.txt); do \
		echo "== $$t"; \
		QT_QPA_PLATFORM=offscreen \
		TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
		"$$t" --gtest_brief=1; \
	done

# Each fuzz target for FUZZ_SECONDS under libFuzzer (clang, AddressSanitizer,
# UndefinedBehaviorSanitizer), starting from fuzz/corpus/<target> and growing
# a working corpus in $(FUZZ_BUILD)/corpus/<target>. A finding stops the run
# and is written to $(FUZZ_BUILD)/findings/<target>/.
fuzz-deps:
	@sh tools/install-deps.sh fuzz

fuzz: fuzz-deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DMORVANE_FUZZING=ON -DMORVANE_SANITIZE=address,undefined $(LAUNCHER) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	@mkdir -p $(FUZZ_BUILD)/findings
	@set -e; for t in $(FUZZ_TARGETS); do \
		echo "== $$t: $(FUZZ_SECONDS) s"; \
		mkdir -p $(FUZZ_BUILD)/findings/$$t; \
		mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
		dict=; [ -f fuzz/$$t.dict ] && dict=-dict=fuzz/$$t.dict; \
		$(FUZZ_BUILD)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 $$dict \
			-artifact_prefix=$(FUZZ_BUILD)/findings/$$t/ \
			$(FUZZ_BUILD)/corpus/$$t fuzz/corpus/$$t; \
	done

# clang-tidy with the checks of .clang-tidy over every source file of src/
# (the compile commands of a configured $(LINT_BUILD); nothing is built),
# then clang-format in check mode over src/, tests/, bench/ and fuzz/; any
# finding fails (tools/lint.sh). It takes minutes: not part of `make test`.
lint-deps:
	@sh tools/install-deps.sh lint

lint: lint-deps
	@cmake -S . -B $(LINT_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@sh tools/lint.sh $(LINT_BUILD) $(JOBS)

clean:
	rm -rf $(BUILD)
