# Turns CHANGELOG.md into the Debian changelog of the package:
#
#   awk -v package=talvenor -v version=1.6 -v release=1 -v maintainer='N <a@b>' \
#       -v out=changelog.Debian -f DebianChangelog.awk CHANGELOG.md
#
# "## 1.6 - 2026-12-12" opens a version; "### Group" lines become "* Group:"
# and the "- " entries under them "- " sub-entries; continuation lines keep
# their place. The newest version carries the package's revision (release),
# older ones revision 1. Each entry is dated from its heading at midnight UTC,
# never from the time of the build, so the same sources give the same bytes.
# Fails when the newest version is not the one being packaged, so the two
# cannot drift apart.

function weekday(y, m, d,   t) {
    # Sakamoto's method: 0 is Sunday.
    split("0 3 2 5 0 3 5 1 4 6 2 4", t, " ")
    if (m < 3)
        y -= 1
    return (y + int(y / 4) - int(y / 100) + int(y / 400) + t[m] + d) % 7
}

function rfc2822(date,   p, days, months) {
    split(date, p, "-")
    split("Sun Mon Tue Wed Thu Fri Sat", days, " ")
    split("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec", months, " ")
    return sprintf("%s, %s %s %s 00:00:00 +0000", days[weekday(p[1] + 0, p[2] + 0, p[3] + 0) + 1],
                   p[3], months[p[2] + 0], p[1])
}

function finish() {
    if (date != "")
        printf "\n -- %s  %s\n", maintainer, rfc2822(date) > out
}

function plain(text) {
    gsub(/`/, "", text)
    return text
}

BEGIN {
    if (package == "" || version == "" || release == "" || maintainer == "" || out == "") {
        print "DebianChangelog.awk: package, version, release, maintainer and out must be given" > "/dev/stderr"
        failed = 1
        exit 1
    }
    versions = 0
    date = ""
}

/^## [^ ]+ - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$/ {
    finish()
    split($0, f, " ")
    versions++
    if (versions == 1 && f[2] != version) {
        printf "DebianChangelog.awk: the newest version in %s is %s, the package's is %s\n",
               FILENAME, f[2], version > "/dev/stderr"
        failed = 1
        exit 1
    }
    if (versions > 1)
        printf "\n" > out
    printf "%s (%s-%s) unstable; urgency=medium\n\n", package, f[2], versions == 1 ? release : 1 > out
    date = f[4]
    grouped = 0
    next
}

date == "" { next }   # the introduction above the first version

/^### / { printf "  * %s:\n", plain(substr($0, 5)) > out; grouped = 1; next }
/^- / { fmt = grouped ? "    - %s\n" : "  * %s\n"; printf fmt, plain(substr($0, 3)) > out; next }
/^  [^ ]/ { fmt = grouped ? "      %s\n" : "    %s\n"; printf fmt, plain(substr($0, 3)) > out; next }
/^$/ { next }
{
    printf "DebianChangelog.awk: %s:%d: not a version, group, entry or continuation line\n",
           FILENAME, FNR > "/dev/stderr"
    failed = 1
    exit 1
}

END {
    if (failed)
        exit 1
    if (versions == 0) {
        printf "DebianChangelog.awk: no version heading in %s\n", FILENAME > "/dev/stderr"
        exit 1
    }
    finish()
}
