#!/usr/bin/env bash
# The compiler launcher keeps every object beside the true record of its
# compile: a build with warnings as errors must fail on a warning however the
# object got into the folder.
#   tst_compile_keeping_warnings.sh TOOLS_DIR CXX NINJA
set -uo pipefail
tools=${1:?usage: tst_compile_keeping_warnings.sh TOOLS_DIR CXX NINJA}
cxx=${2:?}
ninja=${3:?}
launcher=$tools/compile-keeping-warnings
. "$(dirname "$0")/checks.sh"

warning='int f() { int unused = 0; return 1; }'
clean='int f() { return 1; }'
broken='int f() { return }'

# The whole round the build folder sees, through ninja: a compile with a
# warning, an edit that does not compile, the source put back with its old
# time. The warning must still fail the check afterwards.
project=$work/project
mkdir -p "$project"
cat >"$project/build.ninja" <<EOF
rule cxx
  command = $launcher $cxx -Wall -Wunused-variable -c \$in -o \$out
build game.o: cxx game.cpp
EOF
cd "$project" || exit 1
printf '%s\n' "$warning" >game.cpp
touch -d '2000-01-01 00:00' game.cpp
"$ninja" >/dev/null 2>&1 || fail "the compile with a warning failed"
[ -f game.o.warnings ] || fail "a compile with a warning kept no record"
grep -q "unused" game.o.warnings 2>/dev/null || fail "the record holds no warning"
"$tools/check-warnings" "$project" 2>/dev/null && fail "check-warnings passed the first compile's warning"
printf '%s\n' "$broken" >game.cpp
"$ninja" >/dev/null 2>&1 && fail "the broken source compiled"
printf '%s\n' "$warning" >game.cpp
touch -d '2000-01-01 00:00' game.cpp
"$ninja" >/dev/null 2>&1 || fail "the build with the source put back failed"
if "$tools/check-warnings" "$project" 2>/dev/null; then
  fail "after a failed compile and the source put back with its old time," \
    "check-warnings passed with a warning in the build (object kept: $([ -e game.o ] && echo yes || echo no)," \
    "record kept: $([ -e game.o.warnings ] && echo yes || echo no))"
fi
printf '%s\n' "$clean" >game.cpp
"$ninja" >/dev/null 2>&1 || fail "the clean compile failed"
[ -e game.o.warnings ] && fail "a clean compile left the old record"
"$tools/check-warnings" "$project" 2>/dev/null || fail "check-warnings failed a clean build"

# A record that cannot be written or removed fails the compile, and leaves no
# object to be taken as up to date. Each case: the source compiled, and what
# stands in the way in the case's folder.
record_is_a_folder() { mkdir "$1/game.o.warnings"; }
record_on_a_full_disk() { ln -s /dev/full "$1/game.o.warnings"; }
old_record_cannot_be_removed() { mkdir "$1/game.o.warnings" && touch "$1/game.o.warnings/keep"; }
compiler_output_cannot_be_kept() { mkdir "$1/game.o.said"; }
check_unkept() {
  local name=$1 source=$2
  local dir=$work/$name
  mkdir -p "$dir"
  printf '%s\n' "$source" >"$dir/game.cpp"
  : >"$dir/game.o"
  "$name" "$dir"
  if "$launcher" "$cxx" -Wall -c "$dir/game.cpp" -o "$dir/game.o" 2>"$dir/said"; then
    fail "$name: the compile succeeded"
  fi
  grep -q "compile-keeping-warnings:" "$dir/said" || fail "$name: no message says why the compile failed"
  [ -e "$dir/game.o" ] && fail "$name: the object is left"
}
check_unkept record_is_a_folder "$warning"
check_unkept record_on_a_full_disk "$warning"
check_unkept old_record_cannot_be_removed "$clean"
check_unkept compiler_output_cannot_be_kept "$clean"

# A compile that fails says what the compiler said, and its status is the
# compiler's.
dir=$work/status
mkdir -p "$dir"
printf '%s\n' "$broken" >"$dir/game.cpp"
"$launcher" "$cxx" -c "$dir/game.cpp" -o "$dir/game.o" 2>"$dir/said"
status=$?
[ "$status" -eq 1 ] || fail "a failed compile returned $status, not the compiler's 1"
grep -q "error" "$dir/said" || fail "a failed compile did not show the compiler's error"

finish "compile-keeping-warnings: all checks passed"
