#!/usr/bin/env bash
# End to end under Wine: seeds a fresh prefix with sample adware and
# look-alikes (scripts/lib/demo-seed.sh), starts an adware program from its
# folder and a same-named program in the Windows folder, runs the real
# "veltrane-cli clean" and checks what went and what stayed:
#   - the adware program ended, the Windows folder's one still running;
#   - its Run values gone (both registry views), its Start-menu and desktop
#     shortcuts gone, its folders in Wine's trash;
#   - the registry entries and add-ons the clean reports as cleaned are gone,
#     the Chrome extension from every profile, the Firefox .xpi;
#   - every decoy byte for byte (files, shortcuts, registry values);
#   - a second scan finds nothing but what the clean reported as not cleaned;
#   - when the program has a "restore" command: it brings the registry
#     entries back as "reg export" showed them before.
#
#   clean_e2e.sh VELTRANE_CLI_EXE SLEEPER_EXE WORK_DIR [PROGRAM_FILES]
set -u -o pipefail
cli=$1 sleeper=$2 work=$3 pf=${4:-Program Files}
. "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

e2e_fresh_prefix
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wine_prefix_stop "$WINEPREFIX"
}
trap cleanup EXIT
demo_seed "$pf" || { echo "seeding failed" >&2; exit 1; }
user=$(demo_profile_name) || exit 1
c=$WINEPREFIX/drive_c
profile=$c/users/$user
chrome="$profile/AppData/Local/Google/Chrome/User Data"
firefox="$profile/AppData/Roaming/Mozilla/Firefox/Profiles/q7x3k2ab.default-release"
trash=$XDG_DATA_HOME/Trash

# The same adware extension in a second Chrome profile.
mkdir -p "$chrome/Profile 1/Extensions" &&
  cp -r "$chrome/Default/Extensions/kmhgpnpjcfbbncmfhjkbdfbajfgbfomf" "$chrome/Profile 1/Extensions/" ||
  { echo "seeding the second Chrome profile failed" >&2; exit 1; }
# Real programs to run: the adware's, and a same-named one in the Windows folder.
cp "$sleeper" "$c/Tuto4PC/tuto4pc.exe" && cp "$sleeper" "$c/windows/tuto4pc.exe" ||
  { echo "placing the programs failed" >&2; exit 1; }

reg_query() { wine reg query "$@" </dev/null 2>/dev/null | tr -d '\r'; }

# ------------------------------------------------------------------ decoys
# Files (with their bytes) and registry values that must come through unchanged.
decoy_files() {
  (cd "$c" && find "$pf/Microsoft Office" "$pf/Notepad++" "users/$user/Downloads" "windows/tuto4pc.exe" \
    "users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Notepad++.lnk" \
    "users/$user/AppData/Local/Google/Chrome/User Data/Default/Extensions/cjpalhdlnbpafiamejdnhcphjbkeiagm" \
    "users/$user/AppData/Roaming/Mozilla/Firefox/Profiles/q7x3k2ab.default-release/extensions/uBlock0@raymondhill.net.xpi" \
    -type f -print0 | sort -z | xargs -0 sha256sum)
}
decoy_registry() {
  reg_query 'HKCU\Software\Notepad++'
  reg_query 'HKCU\Software\Wajam' /v Version
  reg_query 'HKCU\Software\Conduit\Toolbar' /v Version
  reg_query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' /v 'Notepad++ Updater'
  reg_query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Notepad++' /reg:64
}
decoy_files >"$work/decoy-files.before"
decoy_registry >"$work/decoy-registry.before"
[ -s "$work/decoy-files.before" ] && [ -s "$work/decoy-registry.before" ] || fail "the decoys could not be read"

# The adware's registry entries as the registry editor exports them, for the restore.
adware_keys=('HKCU\Software\Classes\Applications\SearchProtect.exe' 'HKCU\Software\Wajam'
             'HKCU\Software\Microsoft\Windows\CurrentVersion\Run')
export_keys() {
  local key n=0
  for key in "${adware_keys[@]}"; do
    n=$((n + 1))
    rm -f "$c/export.reg"
    if wine reg export "$key" 'C:\export.reg' /y </dev/null >/dev/null 2>&1; then
      iconv -f UTF-16 -t UTF-8 "$c/export.reg" | tr -d '\r'
    else
      echo "(no key $key)"
    fi
  done
  rm -f "$c/export.reg"
}
export_keys >"$work/adware-registry.before"

# ---------------------------------------------------------------- programs
(cd "$c" && exec wine 'C:\Tuto4PC\tuto4pc.exe' </dev/null >/dev/null 2>&1) &
adware_pid=$!
(cd "$c" && exec wine 'C:\windows\tuto4pc.exe' </dev/null >/dev/null 2>&1) &
system_pid=$!
pids+=("$adware_pid" "$system_pid")
running() { pgrep -f -- "$1" >/dev/null; }
for _ in $(seq 60); do
  running 'C:\\Tuto4PC\\tuto4pc.exe' && running 'C:\\windows\\tuto4pc.exe' && break
  sleep 1
done
running 'C:\\Tuto4PC\\tuto4pc.exe' && running 'C:\\windows\\tuto4pc.exe' || fail "the two programs did not start"

# Runs the program: NAME ARGS... ; output in $work/NAME.out/.err, status in $rc.
run() {
  local name=$1
  shift
  timeout 300 wine "$cli" "$@" </dev/null >"$work/$name.raw" 2>"$work/$name.err"
  rc=$?
  tr -d '\r' <"$work/$name.raw" >"$work/$name.out"
  [ $rc -ne 124 ] || fail "$name did not end within 300 s"
}

# ------------------------------------------------------------------- clean
run clean clean --offline
grep -q ': Cleaning please wait\.\.\.$' "$work/clean.out" || fail "the clean did not run; stderr:$(sed 's/^/  /' "$work/clean.err")"
# What the clean reports as not cleaned.
grep -E -- '--> Err$|: Cannot clean ' "$work/clean.out" >"$work/not-cleaned.txt"
if [ -s "$work/not-cleaned.txt" ]; then
  [ $rc -eq 1 ] || fail "clean exit code $rc with objects not cleaned, expected 1"
  grep -q 'Done, Cannot clean some object(s) \[OK\]' "$work/clean.err" || fail "no \"Done, Cannot clean some object(s)\""
else
  [ $rc -eq 0 ] || fail "clean exit code $rc with everything cleaned, expected 0"
fi
echo "reported not cleaned:"; sed 's/^/  /' "$work/not-cleaned.txt"

sleep 2
if running 'C:\\Tuto4PC\\tuto4pc.exe'; then fail "the adware program still runs"; else ok "the adware program was ended"; fi
if running 'C:\\windows\\tuto4pc.exe'; then ok "the same-named program in the Windows folder still runs"; else fail "the program in the Windows folder was ended"; fi

before=$failures
for value in 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run|Client Connect|64' \
             'HKLM\Software\Microsoft\Windows\CurrentVersion\Run|Toolbar Helper|64' \
             'HKLM\Software\Microsoft\Windows\CurrentVersion\Run|Wajam Updater|32'; do
  IFS='|' read -r key name view <<<"$value"
  reg_query "$key" /v "$name" /reg:$view | grep -qF -- "$name" && fail "the Run value \"$name\" ($view-bit view) is still there"
done
[ $failures -eq $before ] && ok "the adware's Run values are gone from both registry views"

before=$failures
for link in "ProgramData/Microsoft/Windows/Start Menu/Programs/Search Protect/Search Protect.lnk" \
            "users/$user/Desktop/Conduit Toolbar.lnk" "users/Public/Desktop/Tuto4PC.lnk"; do
  [ -e "$c/$link" ] && fail "the shortcut $link is still there"
done
[ $failures -eq $before ] && ok "the adware's shortcuts are gone"

before=$failures
for folder in "$pf/SearchProtect" "$pf/Conduit" "users/$user/AppData/Local/Wajam" "Tuto4PC" \
              "ProgramData/Microsoft/Windows/Start Menu/Programs/Search Protect"; do
  [ -e "$c/$folder" ] && fail "the folder $folder is still there"
done
for file in cltmngui.exe SPtool.dll ToolbarHelper.exe WajamUpdater.exe tuto4pc.exe; do
  [ -n "$(find "$trash/files" -name "$file" 2>/dev/null | head -n 1)" ] || fail "$file is not in Wine's trash"
done
[ $failures -eq $before ] && ok "the adware's folders went to the trash"

before=$failures
[ -e "$chrome/Default/Extensions/kmhgpnpjcfbbncmfhjkbdfbajfgbfomf" ] && fail "the Chrome extension is still in the Default profile"
[ -e "$chrome/Profile 1/Extensions/kmhgpnpjcfbbncmfhjkbdfbajfgbfomf" ] && fail "the Chrome extension is still in Profile 1"
[ -e "$firefox/extensions/{4b3f0a61-2c1e-4d8b-9a55-3fe1c8d2e7aa}.xpi" ] && fail "the Firefox .xpi is still there"
reg_query 'HKCU\Software\Classes\Applications\SearchProtect.exe' | grep -q . && fail "the key SearchProtect.exe is still there"
reg_query 'HKCU\Software\Wajam' /v WajamUpdater.exe | grep -qF WajamUpdater.exe && fail "the value WajamUpdater.exe is still there"
[ $failures -eq $before ] && ok "the registry entries and the add-ons (both Chrome profiles, the .xpi) are gone"

decoy_files >"$work/decoy-files.after"
decoy_registry >"$work/decoy-registry.after"
if diff -u "$work/decoy-files.before" "$work/decoy-files.after" >"$work/decoy.diff" &&
   diff -u "$work/decoy-registry.before" "$work/decoy-registry.after" >>"$work/decoy.diff"; then
  ok "every decoy is unchanged, byte for byte"
else
  fail "decoys changed:"; sed 's/^/  /' "$work/decoy.diff" >&2
fi

grep -q ': Backup of the removed entries: ' "$work/clean.out" || fail "the log names no backup"

# ------------------------------------------------------------ second scan
# Each finding's target: a folder's path, a registry finding's key, an add-on's name.
run rescan scan --offline
awk '{ i = index($0, ": "); if (i) print substr($0, i + 2) }' "$work/rescan.out" |
  grep -E '^(Malware Object \(|Infected registry key \(|(Chrome|Firefox) Malware Addon \()' >"$work/rescan-found.txt"
before=$failures
while IFS= read -r line; do
  case "$line" in
    "Malware Object ("*) target=${line#*) }; target=${target% -> No action taken.} ;;
    "Infected registry key ("*)
      target=${line#*) }
      if [[ $target =~ ^(HKEY_[A-Z_]+)-\>(.*)\ -\>\ No\ action\ taken\.$ ]]; then
        target="${BASH_REMATCH[1]}\\${BASH_REMATCH[2]}"
      else
        target=${target%%->*}
      fi ;;
    *) target=${line#*) -> }; target=${target% -> No action taken.} ;;
  esac
  grep -qF -- "$target" "$work/not-cleaned.txt" || fail "the second scan finds what the clean did not report: $line"
done <"$work/rescan-found.txt"
[ $failures -eq $before ] && ok "the second scan finds nothing but what the clean reported ($(wc -l <"$work/rescan-found.txt") object(s))"

# ----------------------------------------------------------------- restore
if wine "$cli" --help </dev/null 2>/dev/null | tr -d '\r' | grep -q restore; then
  run restore restore latest
  [ $rc -eq 0 ] || fail "restore exit code $rc"
  export_keys >"$work/adware-registry.after"
  if diff -u "$work/adware-registry.before" "$work/adware-registry.after" >"$work/restore.diff"; then
    ok "restore brought the registry entries back as they were"
  else
    fail "the restored registry differs (- before the clean, + after the restore):"; sed 's/^/  /' "$work/restore.diff" >&2
  fi
else
  echo "skip: this build has no restore command"
fi

e2e_finish "all end-to-end clean checks passed"
