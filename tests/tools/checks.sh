# Sourced by the script tests of tests/tools/: a scratch folder removed at the
# end, fail() to count a failed check, and finish() to end with the count.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# finish MESSAGE: exits 1 when a check failed, else says MESSAGE.
finish() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "$1"
}
