#!/bin/sh
# The lint of `make lint`: clang-tidy with the checks of .clang-tidy over every
# source file of src/, then clang-format in check mode over src/, tests/,
# bench/ and fuzz/. Prints each finding and fails when there is one.
#
#   tools/lint.sh BUILD-FOLDER [JOBS] [FILE...]
#
# BUILD-FOLDER holds the compile commands (compile_commands.json) of a
# configured build; nothing needs to be built. Given FILEs, clang-tidy looks
# at those alone and clang-format is left out: the quick round while fixing.
set -e
cd "$(dirname "$0")/.."
build=${1:?usage: tools/lint.sh BUILD-FOLDER [JOBS] [FILE...]}
jobs=${2:-2}
[ $# -ge 2 ] && shift 2 || shift $#
if [ ! -f "$build/compile_commands.json" ]; then
    echo "lint: no $build/compile_commands.json: configure $build with CMake first" >&2
    exit 2
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# One output file per source, so that parallel runs do not mix their lines.
if [ $# -gt 0 ]; then
    printf '%s\n' "$@"
else
    find src -name '*.cpp' | sort
fi >"$out/files"
echo "== clang-tidy: $(wc -l <"$out/files") files, $jobs at a time"
tidy=0
xargs -P "$jobs" -I{} sh -c \
    'clang-tidy -p "$1" --quiet --warnings-as-errors="*" "$2" >"$3/$(echo "$2" | tr / _).log" 2>&1' \
    sh "$build" {} "$out" <"$out/files" || tidy=1
# clang-tidy counts the warnings it suppressed in library headers: no finding.
for log in "$out"/*.log; do
    grep -v -e '^[0-9]* warnings\? generated\.$' -e '^[0-9]* warnings\? treated as errors$' \
        "$log" || true
done
[ $# -gt 0 ] && exit $tidy

echo "== clang-format"
format=0
find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) | sort |
    xargs clang-format --dry-run --Werror || format=1

if [ $tidy -ne 0 ] || [ $format -ne 0 ]; then
    echo "lint: findings above" >&2
    exit 1
fi
echo "lint: clean"
