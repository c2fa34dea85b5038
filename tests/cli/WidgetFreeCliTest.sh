#!/usr/bin/env bash
# fiscora-cli links no widget library and exports on its own; its printing commands run in
# fiscora-cli-printing, found beside it or in ../libexec, and a missing one is a clear error.
# usage: WidgetFreeCliTest.sh FISCORA-CLI FISCORA-CLI-PRINTING
set -euo pipefail

cli=$(realpath "$1")
printing=$(realpath "$2")

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The lists are read whole: grep -q stopping early would cut ldd off, and pipefail call that a failure.
widget_libraries='libQt6(Widgets|PrintSupport)\.so'
cli_libraries=$(ldd "$cli")
printing_libraries=$(ldd "$printing")
loaded=$(grep -Eo "$widget_libraries" <<<"$cli_libraries" | tr '\n' ' ' || true)
[ -z "$loaded" ] || fail "fiscora-cli loads $loaded"
grep -Eq 'libQt6PrintSupport\.so' <<<"$printing_libraries" ||
    fail "fiscora-cli-printing does not load Qt PrintSupport"

work=$(mktemp -d /tmp/fiscora-widget-free.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The report is written by the printing program, which fiscora-cli starts beside itself.
"$cli" report --description "Delivery van" --type 1 --placed 03/15/2026 --cost 48500 \
    --fiscal-year-end 12/31/2026 --output van.fsn >/dev/null
[ -s van.fsn ] || fail "report through fiscora-cli-printing wrote no snapshot"

# Alone, fiscora-cli still exports, and names the program its printing commands need.
mkdir alone
cp "$cli" alone/fiscora-cli
alone/fiscora-cli export van.fsn --output van.pdf >/dev/null
[ "$(head -c 5 van.pdf)" = "%PDF-" ] || fail "export without fiscora-cli-printing wrote no PDF"
status=0
alone/fiscora-cli printers 2>err.txt || status=$?
[ "$status" -eq 1 ] || fail "printers without fiscora-cli-printing exited with $status"
expected="fiscora-cli printers: cannot start $work/alone/fiscora-cli-printing: No such file or directory"
[ "$(cat err.txt)" = "$expected" ] || fail "printers without fiscora-cli-printing said: $(cat err.txt)"
status=0
alone/fiscora-cli book report x.fbook 2>err.txt || status=$?
[ "$status" -eq 1 ] && grep -q '^fiscora-cli book report: cannot start ' err.txt ||
    fail "book report without fiscora-cli-printing: $status, $(cat err.txt)"

# Installed, the printing program is in ../libexec.
mkdir -p installed/bin installed/libexec
cp "$cli" installed/bin/fiscora-cli
cp "$printing" installed/libexec/fiscora-cli-printing
help=$(installed/bin/fiscora-cli printers --help)
grep -q '^usage: fiscora-cli printers' <<<"$help" ||
    fail "fiscora-cli did not start ../libexec/fiscora-cli-printing"
echo "fiscora-cli links no widget library; its printing commands run in fiscora-cli-printing"
