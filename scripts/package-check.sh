#!/usr/bin/env bash
# Builds the Debian package and tries it on this machine as a user and an administrator would:
#  1. two builds of the same source in two directories, the first with the offscreen test suite,
#     the second without (DEB_BUILD_OPTIONS=nocheck: the suite does not change what is built):
#     both packages, quorvel and quorvel-dbgsym, must be the same byte for byte;
#  2. the packaged program: no .comment section, and its symbols (kept in quorvel-dbgsym) hold
#     none of the layer's test seams;
#  3. lintian on the build: no error, no warning but initial-upload-closes-no-bugs (the package is
#     not uploaded to Debian's archive, so its changelog closes no bug there);
#  4. `apt-get install ./quorvel_….deb`, then the program started from its menu entry on a virtual
#     X server, as a fresh user with a German locale, four times:
#     - first start: Tab round the fields, Escape; both percentage fields showed today's 19,0;
#     - the administrator sets Germany's rate and the calculation's rate in the system-wide file
#       to 20,0; next start: both fields show 20,0, and 100 typed as net amount gives 20,00 VAT;
#     - the user types 7,0 as Germany's rate; the administrator changes that rate again (21,0);
#       next start: the user's 7,0 is still Germany's rate;
#  5. `apt-get purge` and a look that nothing of the package is left in /usr/lib, /usr/bin,
#     /usr/share and /etc/xdg.
# What a field showed is read from the settings the program writes: it writes a percentage field's
# text when the field is left (Germany's rate) or the program ends (the calculation's rate), and
# leaves out a value equal to the system-wide one, so a key missing from the user's file means
# the field showed the system-wide value.
# It installs and removes a system package: run it on a CI or test machine, as root or with sudo.
#
#   bash scripts/package-check.sh [BUILD_DIR]      (default build/package; the second build goes
#                                                    to BUILD_DIR-again)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
build=${1:-$here/build/package}
again=${build%/}-again
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ok=yes
fail() { echo "FAIL: $*"; ok=no; }
# stage NAME: starts the next stage; the time each stage took is listed at the end.
durations=() current="" stage_start=$SECONDS
stage() {
  [ -z "$current" ] || durations+=("$current: $((SECONDS - stage_start)) s")
  current=$1 stage_start=$SECONDS
  [ -z "$1" ] || echo "== $1"
}

# A failed build: what the failing tests printed (ctest prints it where they fail, long before
# the end), then the end of the log.
show_failure() {
  grep -A 60 -E '\*\*\*(Failed|Timeout|Exception)' "$1" | head -n 300 || true
  tail -n 100 "$1"
}

stage "build with the test suite"
bash "$here/scripts/build-deb.sh" "$build" >"$work/build.log" 2>&1 || { show_failure "$work/build.log"; exit 1; }
deb=$(tail -n 1 "$work/build.log")
grep -E '^(100% tests passed|[0-9]+% tests passed)' "$work/build.log" || true
stage "build again without the test suite, in $again"
DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" DEB_BUILD_PROFILES="nocheck ${DEB_BUILD_PROFILES:-}" \
  bash "$here/scripts/build-deb.sh" "$again" >"$work/build-again.log" 2>&1 ||
  { show_failure "$work/build-again.log"; exit 1; }
deb_again=$(tail -n 1 "$work/build-again.log")
changes=${deb%.deb}.changes
for package in "$deb" "${deb/quorvel_/quorvel-dbgsym_}"; do
  name=$(basename "$package")
  if cmp -s "$package" "$(dirname "$deb_again")/$name"; then
    echo "$name: the same in both builds ($(sha256sum <"$package" | cut -c1-16)…)"
  else
    fail "$name differs between the two builds"
    diff <(dpkg-deb --contents "$package") <(dpkg-deb --contents "$(dirname "$deb_again")/$name") || true
    mkdir -p "$work/one" "$work/two"
    dpkg-deb -R "$package" "$work/one/$name" && dpkg-deb -R "$(dirname "$deb_again")/$name" "$work/two/$name"
    diff -r "$work/one/$name" "$work/two/$name" | head -n 20 || true
  fi
done
echo "== package: $deb"
dpkg-deb --field "$deb"

stage "the packaged program"
dpkg-deb -x "$deb" "$work/root"
dpkg-deb -x "${deb/quorvel_/quorvel-dbgsym_}" "$work/root"
program="$work/root/usr/lib/quorvel/quorvel"
if readelf -S -W "$program" | grep -q '\.comment'; then fail "the program has a .comment section"; fi
build_id=$(readelf -n "$program" | sed -n 's/^\s*Build ID: \([0-9a-f]*\)$/\1/p')
symbols="$work/root/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug"
if [ -n "$build_id" ] && [ -f "$symbols" ]; then
  bash "$here/scripts/check-no-test-seams.sh" "$symbols" || fail "the packaged program holds test seams"
else
  fail "quorvel-dbgsym holds no symbols for the program (build id '$build_id')"
fi

stage "lintian"
lintian --display-info --tag-display-limit 0 "$changes" | tee "$work/lintian.txt" || true
errors=$(grep -c '^E:' "$work/lintian.txt" || true)
warnings=$(grep -c '^W:' "$work/lintian.txt" || true)
echo "lintian $(lintian --version | awk '{print $2}'): $errors errors, $warnings warnings"
unexpected=$(grep -E '^[EW]:' "$work/lintian.txt" | grep -v ' initial-upload-closes-no-bugs' || true)
[ -z "$unexpected" ] || fail "lintian: errors or warnings besides initial-upload-closes-no-bugs"

stage "install"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$deb" >/dev/null
[ "$(readlink -f /usr/bin/quorvel)" = /usr/lib/quorvel/quorvel ] || fail "/usr/bin/quorvel does not lead to /usr/lib/quorvel/quorvel"
/usr/bin/quorvel --version
desktop=/usr/share/applications/example.vornhag.quorvel.desktop
desktop-file-validate "$desktop" || fail "the installed desktop entry is not valid"
# The menu starts the program with the entry's command line; it takes no files or addresses.
menu_command=$(sed -n 's/^Exec=//p' "$desktop")
case "$menu_command" in *%*) fail "the menu entry's command has field codes: $menu_command" ;; esac
echo "the menu entry runs: $menu_command"

# A fresh user whose numbers are written with the decimal separator of a German locale, built
# here into a private folder; the system-wide defaults come from /etc/xdg.
mkdir -p "$work/locale"
localedef -i de_DE -f UTF-8 "$work/locale/de_DE.UTF-8" 2>/dev/null || true
[ -e "$work/locale/de_DE.UTF-8/LC_NUMERIC" ] || { echo "could not build the locale de_DE.UTF-8 (package locales)"; exit 1; }
mkdir -p "$work/home/.config" "$work/runtime"
chmod 700 "$work/runtime"
settings="$work/home/.config/Tellaryn/quorvel.conf"
system=/etc/xdg/Tellaryn/quorvel.conf

# session NAME ACTION...: starts the program from its menu entry, waits for its window, saves a
# screenshot to BUILD_DIR/NAME.png, performs the actions (xdotool key names, or type=TEXT) and
# waits for the program to end.
session() {
  local name=$1
  shift
  xvfb-run -a -s '-screen 0 1280x1024x24' env -u XDG_CONFIG_DIRS HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
    XDG_CONFIG_HOME="$work/home/.config" LOCPATH="$work/locale" LC_ALL= LANG=C.UTF-8 LC_NUMERIC=de_DE.UTF-8 \
    QT_QPA_PLATFORM=xcb bash -c '
      set -eu
      shot=$1 command=$2
      shift 2
      $command &
      pid=$!
      wid=$(timeout 30 xdotool search --sync --onlyvisible --name "^Mehrwertsteuerberechnung\$" | head -n 1 || true)
      [ -n "$wid" ] || { echo "the window did not show"; kill $pid; exit 1; }
      timeout 5 xdotool windowfocus --sync "$wid" || true
      sleep 0.5
      import -window root "$shot"
      for action in "$@"; do
        case $action in
          type=*) xdotool type --delay 50 "${action#type=}" ;;
          *) xdotool key "$action" ;;
        esac
        sleep 0.1
      done
      for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
      if kill -0 $pid 2>/dev/null; then echo "the program did not end"; kill $pid; exit 1; fi
      wait $pid
    ' session "$build/$name.png" "$menu_command" "$@"
  echo "settings after the session:"
  cat "$settings"
}
stored() { grep -q "^$1=" "$settings"; }
value_in() { sed -n "s/^$1=\"\\{0,1\\}\\([^\"]*\\)\"\\{0,1\\}\$/\\1/p" "$2"; }
# What a percentage field showed when it was written: the user's value, or else the system's.
shown() { if stored "$1"; then value_in "$1" "$settings"; else value_in "$1" "$system"; fi; }
expect() {
  local what=$1 actual=$2 wanted=$3
  if [ "$actual" = "$wanted" ]; then echo "ok: $what is $wanted"; else fail "$what is '$actual', not '$wanted'"; fi
}
set_system_rate() {
  $sudo sed -i "s/^$1=.*/$1=\"$2\"/" "$system"
  echo "the administrator sets $1 to $2 in $system"
}
tab_round=(Tab Tab Tab Tab Tab Tab Tab)

stage "first start of a fresh user"
# Once round the seven tab stops from the net amount field, where the focus starts: the
# country's percentage field is left once. Escape then ends the program.
session first-start "${tab_round[@]}" Escape
expect "the calculation's percentage shown" "$(shown MWST_PROZ)" "19,0"
expect "Germany's percentage shown" "$(shown UST2)" "19,0"
expect "the country selected" "$(value_in CURRENCY_IN "$settings")" "2"
# The program never writes the system-wide file: it is still the package's own.
$sudo dpkg --verify quorvel || fail "installed files changed"

stage "the administrator changes the rate; the user starts again"
set_system_rate UST2 "20,0"
set_system_rate MWST_PROZ "20,0"
session rate-changed ctrl+a type=100 "${tab_round[@]}" Escape
expect "the calculation's percentage shown" "$(shown MWST_PROZ)" "20,0"
expect "Germany's percentage shown" "$(shown UST2)" "20,0"
expect "the VAT of 100" "$(value_in MWST "$settings")" "20,00"
expect "the gross amount of 100" "$(value_in BRUTTO "$settings")" "120,00"

stage "the user's own rate survives a change of the system's"
# Four tabs from the net amount reach the country's percentage field, three more lead back.
session own-rate Tab Tab Tab Tab ctrl+a type=7,0 Tab Tab Tab Escape
expect "Germany's percentage stored for the user" "$(value_in UST2 "$settings")" "7,0"
set_system_rate UST2 "21,0"
session own-rate-kept "${tab_round[@]}" Escape
expect "Germany's percentage shown" "$(shown UST2)" "7,0"
expect "the calculation's percentage shown" "$(shown MWST_PROZ)" "20,0"

stage "purge"
dpkg-query -L quorvel >"$work/files"
DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -qq quorvel >/dev/null
case "$(dpkg-query -W -f='${Status}' quorvel 2>/dev/null || true)" in
  *" installed" | *config-files*) fail "the package is still installed" ;;
esac
# Every file the package had is gone, and every directory it had is gone or belongs to another
# package; nothing named after the program is left either.
left=$(while read -r path; do
  if [ "$path" = /. ]; then continue
  elif [ -L "$path" ] || [ -f "$path" ]; then echo "$path"
  elif [ -d "$path" ] && ! dpkg-query -S "$path" >/dev/null 2>&1; then echo "$path"; fi
done <"$work/files"; find /usr/lib /usr/bin /usr/share /etc/xdg -iname '*quorvel*' 2>/dev/null || true)
if [ -n "$left" ]; then
  fail "left after purge:"
  echo "$left" | sort -u
fi
stage ""
printf '%s\n' "${durations[@]}"
[ $ok = yes ] && echo "package check passed"
[ $ok = yes ]
