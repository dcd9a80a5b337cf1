#!/usr/bin/env bash
# Kills the program with SIGKILL while it creates a missing user database,
# ROUNDS times (20 unless given). After every kill the file must be absent or
# complete; afterwards a normal start must succeed and leave no temporaries.
# Usage: kill_during_creation.sh <tevaka> <folder of the sample databases> [ROUNDS]
set -u
exe=$1
sample=$2
rounds=${3:-20}
hold=1600 # ms the test hook stretches the creation over

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TEVAKA_HOME=$work/app XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run FIREBIRD_LOCK=$work/lock
mkdir -p "$TEVAKA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$FIREBIRD_LOCK"
chmod 700 "$XDG_RUNTIME_DIR"
cp "$sample/TEVAKA.FDB" "$sample/PALIDICT.FDB" "$TEVAKA_HOME/"
client=$TEVAKA_HOME/TEVAKACLIENT.FDB

fail() { echo "FAIL: $*"; exit 1; }
# count <database> <table>: its number of rows, empty when it cannot be read
count() {
    printf "select 'N=' || count(*) from %s;\n" "$2" |
        isql-fb -user SYSDBA -password pinewoods -q "$1" 2>/dev/null | grep -o 'N=[0-9]*' | head -1 | cut -c3-
}
# complete <database>: one SUTTA_LIST row per sutta, and the passage table
complete() {
    [ "$(count "$1" SUTTA_LIST)" = "$suttas" ] && [ "$(count "$1" SUTTA_TEXT_FOCUS)" = 0 ]
}

suttas=$(count "$TEVAKA_HOME/TEVAKA.FDB" TEVAKA_CONTENT)
[ -n "$suttas" ] && [ "$suttas" -gt 0 ] || fail "cannot count the suttas of the content database"

inside=0
for round in $(seq 1 "$rounds"); do
    rm -f "$client"
    log=$work/log.$round
    TEVAKA_TEST_HOLD_CLIENT_CREATION_MS=$hold "$exe" >/dev/null 2>"$log" &
    pid=$!
    for _ in $(seq 1 600); do
        grep -q 'client database: creating' "$log" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    grep -q 'client database: creating' "$log" || { cat "$log"; fail "round $round: the creation never started"; }
    delay=$((RANDOM % (hold + 1200)))
    sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null
    where=after
    if ! grep -q 'client database: created' "$log"; then
        where=inside
        inside=$((inside + 1))
    fi
    if [ -e "$client" ]; then
        complete "$client" || fail "round $round: killed $where the creation after $delay ms, the file is incomplete"
        state=complete
    else
        state=absent
    fi
    echo "round $round: the kill at $delay ms landed $where the creation; file $state;" \
        "temporaries: $(ls "$TEVAKA_HOME" | grep -c 'TEVAKACLIENT.FDB.new-')"
done
echo "kills inside the creation: $inside of $rounds"
[ "$inside" -gt 0 ] || fail "no kill landed inside the creation"

# The next start succeeds: it shows its first page and ends by itself.
rm -f "$client"
out=$(timeout 180 "$exe" --first-page-time 2>"$work/last.log") || { cat "$work/last.log"; fail "the next start failed"; }
echo "$out" | grep -q '^first-page:' || fail "the next start showed no page"
complete "$client" || fail "the next start left an incomplete user database"
left=$(ls "$TEVAKA_HOME" | grep -c 'TEVAKACLIENT.FDB.new-')
[ "$left" = 0 ] || fail "$left temporaries left after the next start"
echo "next start: first page shown, user database complete, no temporaries"
