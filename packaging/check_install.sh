#!/usr/bin/env bash
# Installs the program as `make install` does, under a prefix inside a
# scratch DESTDIR, and checks each installed file with the tool that reads it
# on a user's machine: man, desktop-file-validate, appstreamcli,
# update-mime-database, bash, zsh and fish. Then, where dpkg-deb is, builds
# the package with `make deb`, checks what it holds and runs the program
# from it. A missing tool fails the check.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

fail() { echo "check_install: $*" >&2; exit 1; }
for tool in man desktop-file-validate appstreamcli xmllint update-mime-database zsh fish; do
  command -v "$tool" >/dev/null || fail "$tool is missing (.ci/run installs it)"
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A prefix that exists nowhere: anything written outside DESTDIR shows.
prefix=/vornak-check-$$
root=$scratch/root
installed=$root$prefix

echo "== make install PREFIX=$prefix DESTDIR=<scratch>"
make install PREFIX="$prefix" DESTDIR="$root" >"$scratch/install.log" 2>&1 ||
  { tail -30 "$scratch/install.log"; fail "make install failed"; }
[ ! -e "$prefix" ] || fail "make install wrote $prefix outside DESTDIR"
app_id=org.vornak.vornak
for file in bin/vornak share/vornak/Commset.Dat share/vornak/Charset.Dat share/vornak/VORNAK.hlp \
            share/man/man1/vornak.1.gz share/bash-completion/completions/vornak \
            share/zsh/vendor-completions/_vornak share/fish/vendor_completions.d/vornak.fish \
            share/applications/$app_id.desktop share/mime/packages/vornak.xml \
            share/icons/hicolor/scalable/apps/vornak.svg share/metainfo/$app_id.metainfo.xml \
            share/doc/vornak/copyright; do
  [ -f "$installed/$file" ] || fail "not installed: $file"
done
version=$("$installed/bin/vornak" --version | head -1)
[[ $version =~ ^vornak\ [0-9]+\.[0-9]+$ ]] || fail "--version says '$version'"

echo "== manual page"
MANWIDTH=80 man --warnings -l "$installed/share/man/man1/vornak.1.gz" >"$scratch/man.txt" \
  2>"$scratch/man.warnings"
[ ! -s "$scratch/man.warnings" ] || { cat "$scratch/man.warnings"; fail "man reports warnings"; }
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT FILES EXAMPLES "SEE ALSO"; do
  grep -q "^$section\$" "$scratch/man.txt" || fail "the manual page has no $section"
done
# Every option --help lists is in the page, and the page's version is the program's.
for option in $("$installed/bin/vornak" --help | grep -o -- '--[a-z]\+' | sort -u); do
  grep -q -- "$option" "$scratch/man.txt" || fail "the manual page lacks $option"
done
grep -q "^$version " <(tail -1 "$scratch/man.txt") || fail "the manual page is not of $version"

echo "== desktop entry, AppStream data, icon, file types"
desktop-file-validate "$installed/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$installed/share/metainfo/$app_id.metainfo.xml"
xmllint --noout "$installed/share/icons/hicolor/scalable/apps/vornak.svg"
xmllint --noout "$installed/share/mime/packages/vornak.xml"
update-mime-database "$installed/share/mime" >"$scratch/mime.log" 2>&1 ||
  { cat "$scratch/mime.log"; fail "update-mime-database refuses vornak.xml"; }
for glob in application/x-ti85-program:\*.85p application/x-ti85-group:\*.85g \
            application/x-ti85-backup:\*.85b; do
  grep -qxF "50:$glob" "$installed/share/mime/globs2" || fail "no glob $glob"
done
grep -q '^\[60:application/x-ti85-program\]' "$installed/share/mime/magic" || fail "no program magic"

echo "== shell completion"
# A home with a ports file and a directory with programs, pictures and
# subdirectories to complete from.
home=$scratch/home
mkdir -p "$home/.config/vornak" "$scratch/files/sub dir" "$scratch/files/programs"
printf '# cables\nCom3 = silverlink\nCom4 =\nLpt1 = |lp -d office\n' >"$home/.config/vornak/ports"
touch "$scratch/files/LOOP.85P" "$scratch/files/notes.txt" "$scratch/files/shot.png"
cd "$scratch/files"

# Each case: the line typed so far, words that must be offered, words that
# must not (| between words).
cases=(
  "vornak --|--text|--pack|--tokens|--check|--send|--receive|--capture|--port|--timeout|--help|--version"
  "vornak --port |COM1|COM4|Com3||COM3|LOOP.85P"
  "vornak --send --port=|COM2|Com3"
  "vornak --receive |programs/|sub dir/||LOOP.85P"
  "vornak --send |LOOP.85P|programs/||notes.txt"
  "vornak --capture |shot.png||LOOP.85P"
  "vornak --text |LOOP.85P|notes.txt|programs/"
  "vornak --pack --|--tokens||--port"
  "vornak --send -|--port|--timeout||--text"
  "vornak |LOOP.85P|notes.txt|sub dir/"
)
offered() {  # shell name, line -> the words offered, one a line
  case $1 in
    bash) HOME=$home bash --norc -c '
            source "$1"
            # Words as bash splits them: "=" is a word of its own.
            read -ra COMP_WORDS <<<"${2//=/ = }"; [[ ${2//=/ = } == *" " ]] && COMP_WORDS+=("")
            COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 )); COMP_LINE=$2; COMP_POINT=${#2}
            _vornak
            for word in "${COMPREPLY[@]}"; do [ -d "$word" ] && word=$word/; printf "%s\n" "$word"; done' \
            _ "$installed/share/bash-completion/completions/vornak" "$2" ;;
    # fish offers "--port=COM2" for "--port=": the value is what counts.
    fish) HOME=$home fish --no-config -c 'source $argv[1]; complete -C $argv[2] | string replace -r "\t.*" "" | string replace -r "^--[a-z]+=" ""' \
            "$installed/share/fish/vendor_completions.d/vornak.fish" "$2" ;;
    zsh) HOME=$home timeout 20 zsh -f "$repo/packaging/zsh_completions.zsh" \
            "$installed/share/zsh/vendor-completions" "$2" ;;
  esac
}
bash -c "source '$installed/share/bash-completion/completions/vornak'; complete -p vornak" |
  grep -qx 'complete -F _vornak vornak' || fail "bash: no completion for vornak"
for shell in bash fish zsh; do
  for case in "${cases[@]}"; do
    IFS='|' read -ra parts <<<"$case"
    line=${parts[0]}
    words=$(offered "$shell" "$line") || true  # fish's string replace fails when it replaces nothing
    must=("${parts[@]:1}")
    # Words before an empty field must be offered, the ones after it must not.
    expect=yes
    for word in "${must[@]}"; do
      if [ -z "$word" ]; then expect=no; continue; fi
      if grep -qxF -- "$word" <<<"$words"; then found=yes; else found=no; fi
      [ $found = $expect ] ||
        fail "$shell: '$line' should$([ $expect = no ] && echo " not") offer '$word'; it offers: $(tr '\n' ' ' <<<"$words")"
    done
  done
  echo "$shell: ${#cases[@]} lines complete as expected"
done
cd "$repo"

if ! command -v dpkg-deb >/dev/null; then
  echo "== no dpkg-deb: the Debian package is not checked"
  exit 0
fi
echo "== make deb"
make deb >"$scratch/deb.log" 2>&1 || { tail -30 "$scratch/deb.log"; fail "make deb failed"; }
deb=build/vornak_${version#vornak }_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb"
dpkg-deb -c "$deb" | awk '{print $6}' >"$scratch/contents"
for file in usr/bin/vornak usr/share/vornak/Commset.Dat usr/share/vornak/Charset.Dat \
            usr/share/vornak/VORNAK.hlp usr/share/man/man1/vornak.1.gz \
            usr/share/applications/$app_id.desktop usr/share/mime/packages/vornak.xml \
            usr/share/doc/vornak/copyright; do
  grep -qx "\./$file" "$scratch/contents" || fail "$deb lacks $file"
done
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libc6* ]] || fail "$deb: Depends is '$depends'"
if pkg-config --exists ticables2 2>/dev/null; then
  recommends=$(dpkg-deb -f "$deb" Recommends)
  dpkg-query -W "$recommends" >/dev/null 2>&1 || fail "$deb recommends '$recommends', no such package"
fi
dpkg-deb -x "$deb" "$scratch/unpacked"
[ "$("$scratch/unpacked/usr/bin/vornak" --version | head -1)" = "$version" ] ||
  fail "the packaged vornak does not say $version"
"$scratch/unpacked/usr/bin/vornak" --text examples/LOOP.85P >/dev/null ||
  fail "the packaged vornak cannot read examples/LOOP.85P"
echo "$deb: $(wc -l <"$scratch/contents") entries; Depends: $depends; Recommends: ${recommends:-none}"
