# Sourced by tools/package.sh and scripts/install-deps.sh: runs a command
# that calls apt-get, waiting while another apt-get or dpkg (unattended
# upgrades, a second build) holds the package system's locks instead of
# failing at once.
#
# apt-get waits for dpkg's lock itself when given -o DPkg::Lock::Timeout, but
# not for the lock of its package lists (apt-get update), and a command that
# runs apt-get inside (install-deps.sh run by package.sh) may pass no such
# option; so the whole command is run again, every few seconds, for as long
# as it fails only because a lock is held, up to APT_LOCK_WAIT seconds in all.

APT_LOCK_WAIT=${APT_LOCK_WAIT:-600}
APT_LOCK_PAUSE=${APT_LOCK_PAUSE:-5}
# apt-get's options that wait for dpkg's lock within one run.
APT_LOCK_OPTIONS=(-o "DPkg::Lock::Timeout=$APT_LOCK_WAIT")

# with_apt_lock COMMAND...: COMMAND's exit status; what it prints on standard
# error is shown once it ends.
with_apt_lock() {
  local log status waited=0 said=""
  log=$(mktemp)
  while :; do
    status=0
    "$@" 2> "$log" || status=$?
    if [ "$status" -ne 0 ] && grep -qE 'Could not get lock|Unable to (acquire|lock)' "$log" &&
      [ "$waited" -lt "$APT_LOCK_WAIT" ]; then
      if [ -z "$said" ]; then
        echo "Another program holds the package system's lock; waiting up to $APT_LOCK_WAIT s for it" >&2
        said=1
      fi
      sleep "$APT_LOCK_PAUSE"
      waited=$((waited + APT_LOCK_PAUSE))
      continue
    fi
    cat "$log" >&2
    rm -f "$log"
    return "$status"
  done
}
