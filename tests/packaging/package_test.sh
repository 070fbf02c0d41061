#!/usr/bin/env bash
# The Debian package as a technician installs it: builds it from this build folder, checks
# its file list, unpacks it into a temporary root and starts every program from there with a
# fresh user: the default home is made from the installed demo home and the program comes up.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR. Exit 77 (skipped) where dpkg-deb is missing.
set -euo pipefail
build=$1
source=$2
if ! command -v dpkg-deb >/dev/null || ! command -v cpack >/dev/null; then
  echo "SKIP: dpkg-deb or cpack is not installed, the package cannot be built here"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >/dev/null) \
  || fail "cpack did not build the package"
deb=$(ls "$work"/out/veritor_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no veritor_*.deb was made"
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"

# The file list.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' > "$work/files"
for f in /usr/bin/veritor /usr/bin/vericraft /usr/bin/veritally /usr/bin/verilook /usr/bin/veritool \
         /usr/libexec/veritor/veritool-rich \
         /usr/share/applications/ru.veritor.Veritor.desktop /usr/share/applications/ru.veritor.Vericraft.desktop \
         /usr/share/applications/ru.veritor.Veritally.desktop /usr/share/applications/ru.veritor.Verilook.desktop \
         /usr/share/metainfo/ru.veritor.Veritor.metainfo.xml /usr/share/man/man1/veritool.1.gz \
         /usr/share/man/man1/veritor.1.gz /usr/share/man/man1/vericraft.1.gz \
         /usr/share/man/man1/veritally.1.gz /usr/share/man/man1/verilook.1.gz \
         /usr/share/doc/veritor/copyright /usr/share/doc/veritor/changelog.Debian.gz \
         /usr/share/xsessions/veritor-exam.desktop /usr/libexec/veritor/veritor-exam-session \
         /usr/share/veritor/exam/openbox-rc.xml \
         /usr/share/icons/hicolor/scalable/apps/veritor.svg /usr/share/icons/hicolor/48x48/apps/verilook.png \
         /usr/share/veritor/home/Help/help.htm /usr/share/veritor/home/sound/sndSave.wav \
         /usr/share/veritor/home/CompID.ini /usr/share/veritor/home/Testes/; do
  grep -qx "$f" "$work/files" || fail "the package lacks $f"
done
if grep -E '\.so(\.|$)' "$work/files" | grep -v '^/usr/lib/x86_64-linux-gnu/qt6/plugins' | grep -q .; then
  fail "the package bundles libraries: $(grep -E '\.so(\.|$)' "$work/files" | head -3)"
fi
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "Qt is not among the dependencies"
dpkg-deb -f "$deb" Depends | grep -q 'qt6-translations-l10n' || fail "Qt's Russian texts are not a dependency"

root=$work/root
dpkg-deb -x "$deb" "$root"

if command -v desktop-file-validate >/dev/null; then
  for f in "$root"/usr/share/applications/*.desktop "$root"/usr/share/xsessions/*.desktop; do
    desktop-file-validate "$f" || fail "desktop-file-validate: $f"
  done
else
  echo "note: desktop-file-validate is not installed, the menu entries were not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root"/usr/share/metainfo/*.xml >/dev/null \
    || fail "appstreamcli validate: $(appstreamcli validate --no-net "$root"/usr/share/metainfo/*.xml)"
else
  echo "note: appstreamcli is not installed, the metainfo was not validated"
fi
for page in "$root"/usr/share/man/man1/*.1.gz; do
  gzip -t "$page" || fail "the manual page $page is not readable"
done

# Debian's own checks of the package: no error may remain (warnings are printed).
if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$deb" > "$work/lintian.out" 2>&1 || true
  cat "$work/lintian.out"
  if grep -q '^E: ' "$work/lintian.out"; then
    fail "lintian reports errors: $(grep '^E: ' "$work/lintian.out" | head -5)"
  fi
else
  echo "note: lintian is not installed, the package was not checked by it"
fi

# Every program answers --version and --help and ends.
for program in veritor vericraft veritally verilook veritool; do
  QT_QPA_PLATFORM=offscreen "$root/usr/bin/$program" --version > "$work/version.out" 2>&1 \
    || fail "$program --version failed: $(head -3 "$work/version.out")"
  version=$(dpkg-deb -f "$deb" Version)
  grep -q "${version%-*}" "$work/version.out" \
    || fail "$program --version does not name the version: $(head -3 "$work/version.out")"
  QT_QPA_PLATFORM=offscreen "$root/usr/bin/$program" --help > "$work/help.out" 2>&1 \
    || fail "$program --help failed: $(head -3 "$work/help.out")"
  grep -q -- '--home\|veritool check' "$work/help.out" || fail "$program --help says nothing: $(head -3 "$work/help.out")"
done

# Every program from the unpacked root, as a fresh user with no home yet.
user=$work/user
mkdir -p "$user/run" && chmod 700 "$user/run"
run() {
  env -u VERITOR_HOME HOME="$user" XDG_DATA_HOME="$user/data" XDG_CONFIG_HOME="$user/config" \
      XDG_CONFIG_DIRS="$user/etc-xdg" XDG_RUNTIME_DIR="$user/run" QT_QPA_PLATFORM=offscreen "$@"
}
for program in veritor vericraft veritally verilook; do
  rm -rf "$user/data"
  set +e
  run timeout 6 "$root/usr/bin/$program" > "$work/$program.out" 2>&1
  status=$?
  set -e
  [ $status -eq 124 ] || fail "$program ended by itself (status $status): $(head -5 "$work/$program.out")"
  home=$user/data/veritor
  [ -f "$home/CompID.ini" ] && [ -d "$home/Testes" ] && [ -f "$home/sound/sndSave.wav" ] \
    || fail "$program did not make its home from the demo home in $home"
  echo "$program came up on a new home $home"
done

# The command-line companion reads the new home's tests.
run "$root/usr/bin/veritool" catalogue "$user/data/veritor/Testes" > "$work/catalogue.out" \
  || fail "veritool catalogue on the new home: $(cat "$work/catalogue.out")"
grep -q . "$work/catalogue.out" || fail "veritool catalogue printed nothing"
# Its rich-text commands run in veritool-rich, found where the package put it.
question=$(find "$user/data/veritor/Testes" -iname '*_vopr.rtf' | head -1)
[ -n "$question" ] || fail "the demo home has no question text"
run "$root/usr/bin/veritool" rtf2txt "$question" > "$work/rtf2txt.out" 2>&1 \
  || fail "veritool rtf2txt from the package: $(head -3 "$work/rtf2txt.out")"
grep -q . "$work/rtf2txt.out" || fail "veritool rtf2txt printed nothing"

# A computer-wide home named in the system configuration wins over the user's own, and is
# made from the demo home too.
mkdir -p "$user/etc-xdg/veritor"
echo "Home=$work/classroom" > "$user/etc-xdg/veritor/home.conf"
rm -rf "$user/data"
set +e
run timeout 6 "$root/usr/bin/veritally" > /dev/null 2>&1
set -e
[ ! -e "$user/data/veritor" ] || fail "the computer-wide home was not used"
[ -f "$work/classroom/CompID.ini" ] || fail "the computer-wide home was not made from the demo home"
# The exam session as a display manager starts it: only Veritor's windows come up, and the
# session ends when Veritor does.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v openbox >/dev/null; then
  display=70
  while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
  export DISPLAY=":$display"
  for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
  rm -rf "$user/data" "$user/etc-xdg"
  run env QT_QPA_PLATFORM=xcb "$root/usr/libexec/veritor/veritor-exam-session" > "$work/session.out" 2>&1 &
  session=$!
  veritor_pid=""
  for _ in $(seq 100); do
    veritor_pid=$(pgrep -f "^$root/usr/bin/veritor --exam" | head -1 || true)
    [ -n "$veritor_pid" ] && xdotool search --onlyvisible --pid "$veritor_pid" --name . >/dev/null 2>&1 && break
    sleep 0.1
  done
  [ -n "$veritor_pid" ] || fail "the exam session did not start Veritor: $(head -5 "$work/session.out")"
  sleep 2
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    pid=$(xdotool getwindowpid "$w" 2>/dev/null || true)
    name=$(xdotool getwindowname "$w" 2>/dev/null || true)
    [ -z "$pid" ] || [ "$pid" = "$veritor_pid" ] || fail "the exam session shows another program's window \"$name\" (pid $pid)"
  done
  echo "the exam session shows Veritor only: $(xdotool search --onlyvisible --pid "$veritor_pid" --name . getwindowname %@ 2>/dev/null | tr '\n' ';')"
  kill "$veritor_pid"
  for _ in $(seq 50); do kill -0 "$session" 2>/dev/null || break; sleep 0.1; done
  ! kill -0 "$session" 2>/dev/null || fail "the exam session did not end with Veritor"
  ! pgrep -f "openbox --config-file $root" >/dev/null || fail "the exam session left its window manager running"
  echo "the exam session ended with Veritor"
else
  echo "note: Xvfb, xdotool or openbox is not installed, the exam session was not started"
fi
echo "PASS"
