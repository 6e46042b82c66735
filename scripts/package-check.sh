#!/usr/bin/env bash
# Builds the Debian package and tries it on this machine as a user would: lintian (an error
# fails), `apt-get install ./quorvel_….deb`, the installed /usr/bin/quorvel started on a virtual
# X server until its window shows, a fresh user's percentage fields checked for today's rate
# "19,0" from the system-wide defaults, then `apt-get purge` and a look that nothing of the
# package is left in /usr/lib, /usr/bin, /usr/share and /etc/xdg.
# It installs and removes a system package: run it on a CI or test machine, as root or with sudo.
#
#   bash scripts/package-check.sh [BUILD_DIR]      (default build/package)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash "$here/scripts/build-deb.sh" "$@" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
deb=$(tail -n 1 "$work/build.log")
echo "== package: $deb"
dpkg-deb --field "$deb"

echo "== lintian"
lintian --fail-on error --display-info --tag-display-limit 0 "$deb" | tee "$work/lintian.txt"
echo "lintian: $(grep -c '^E:' "$work/lintian.txt" || true) errors, $(grep -c '^W:' "$work/lintian.txt" || true) warnings"

echo "== install"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$deb" >/dev/null
[ "$(readlink -f /usr/bin/quorvel)" = /usr/lib/quorvel/quorvel ] || { echo "/usr/bin/quorvel does not lead to /usr/lib/quorvel/quorvel"; exit 1; }
/usr/bin/quorvel --version

echo "== first start of a fresh user"
# The user's own settings start empty; the system-wide defaults come from /etc/xdg. Numbers are
# written with the decimal separator of a German user's locale, built here into a private folder.
mkdir -p "$work/locale"
localedef -i de_DE -f UTF-8 "$work/locale/de_DE.UTF-8" 2>/dev/null || true
[ -e "$work/locale/de_DE.UTF-8/LC_NUMERIC" ] || { echo "could not build the locale de_DE.UTF-8 (package locales)"; exit 1; }
mkdir -p "$work/home/.config" "$work/runtime"
chmod 700 "$work/runtime"
xvfb-run -a -s '-screen 0 1280x1024x24' env -u XDG_CONFIG_DIRS HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
  XDG_CONFIG_HOME="$work/home/.config" LOCPATH="$work/locale" LC_ALL= LANG=C.UTF-8 LC_NUMERIC=de_DE.UTF-8 \
  QT_QPA_PLATFORM=xcb bash -c '
    set -eu
    /usr/bin/quorvel &
    pid=$!
    wid=$(timeout 30 xdotool search --sync --onlyvisible --name "^Mehrwertsteuerberechnung\$" | head -n 1 || true)
    [ -n "$wid" ] || { echo "the window did not show"; kill $pid; exit 1; }
    echo "window $wid shows"
    import -window root "$1/first-start.png"
    timeout 5 xdotool windowfocus --sync "$wid" || true
    # Once round the seven tab stops from wherever the focus is: the country percentage field is
    # left once, which stores the text it shows. Escape then ends the program, which stores the
    # percentage of the calculation.
    for _ in 1 2 3 4 5 6 7; do xdotool key Tab; sleep 0.1; done
    xdotool key Escape
    for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    if kill -0 $pid 2>/dev/null; then echo "Escape did not end the program"; kill $pid; exit 1; fi
    wait $pid
  ' check "$work"
settings="$work/home/.config/Tellaryn/quorvel.conf"
echo "settings written on close:"
cat "$settings"
value() { sed -n "s/^$1=\"\\{0,1\\}\\([^\"]*\\)\"\\{0,1\\}\$/\\1/p" "$settings"; }
ok=yes
[ "$(value MWST_PROZ)" = "19,0" ] || { echo "FAIL: percentage of the calculation is '$(value MWST_PROZ)'"; ok=no; }
[ "$(value UST2)" = "19,0" ] || { echo "FAIL: Germany's percentage is '$(value UST2)'"; ok=no; }
[ "$(value CURRENCY_IN)" = "2" ] || { echo "FAIL: the country selected is '$(value CURRENCY_IN)'"; ok=no; }
# The program never writes the system-wide file: it is still the package's own.
$sudo dpkg --verify quorvel || { echo "FAIL: installed files changed"; ok=no; }
[ $ok = yes ] && echo "both percentage fields showed 19,0"

echo "== purge"
dpkg-query -L quorvel >"$work/files"
DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -qq quorvel >/dev/null
case "$(dpkg-query -W -f='${Status}' quorvel 2>/dev/null || true)" in
  *" installed" | *config-files*) echo "FAIL: the package is still installed"; ok=no ;;
esac
# Every file the package had is gone, and every directory it had is gone or belongs to another
# package; nothing named after the program is left either.
left=$(while read -r path; do
  if [ -L "$path" ] || [ -f "$path" ]; then echo "$path"
  elif [ -d "$path" ] && ! dpkg-query -S "$path" >/dev/null 2>&1; then echo "$path"; fi
done <"$work/files"; find /usr/lib /usr/bin /usr/share /etc/xdg -iname '*quorvel*' 2>/dev/null || true)
if [ -n "$left" ]; then
  echo "FAIL: left after purge:"
  echo "$left" | sort -u
  ok=no
fi
[ $ok = yes ] && echo "package check passed"
[ $ok = yes ]
