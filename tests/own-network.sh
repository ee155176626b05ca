#!/bin/sh
# Runs a test in a network namespace of its own that has only its loopback, so that the fixed
# ports it and the programs it starts listen on are its own: a second test run on this machine
# cannot hold them. Where the machine allows no such namespace, the test runs as it is, and its
# RESOURCE_LOCK keeps it apart from the other tests of this run that need those ports.
if unshare -rn sh -c 'ip link set lo up' 2>/dev/null; then
    exec unshare -rn sh -c 'ip link set lo up && exec "$0" "$@"' "$@"
fi
exec "$@"
