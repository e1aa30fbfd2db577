#!/usr/bin/env bash
# End to end under Wine for the tool pages: seeds a fresh prefix (sample
# adware and decoys of scripts/lib/demo-seed.sh, plus a waiting test program,
# a default startup value and a same-named uninstall key in the other view),
# then runs the real program's tasks, end-task, startup, delete-startup and
# uninstall --force and checks the machine afterwards.
#
#   tools_e2e.sh VELTRANE_CLI_EXE TEST_HELPER_EXE WORK_DIR [PROGRAM_FILES]
set -u -o pipefail
cli=$1 helper=$2 work=$3 pf=${4:-Program Files}
pfl=$(printf '%s' "$pf" | tr 'A-Z' 'a-z')
. "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

e2e_fresh_prefix
waiter_pid=
trap '[ -n "$waiter_pid" ] && kill "$waiter_pid" 2>/dev/null; wine_prefix_stop "$WINEPREFIX"' EXIT
demo_seed "$pf" || { echo "seeding failed" >&2; exit 1; }
user=$(demo_profile_name) || exit 1
c=$WINEPREFIX/drive_c

run() {
  local name=$1
  timeout 300 wine "$cli" "$@" </dev/null >"$work/$name.raw" 2>"$work/$name.err"
  rc=$?
  tr -d '\r' <"$work/$name.raw" >"$work/$name.out"
  [ $rc -ne 124 ] || fail "$name did not end within 300 s"
}
reg_has() {  # KEY VALUE VIEW
  wine reg query "$1" /v "$2" "/reg:$3" </dev/null >/dev/null 2>&1
}
# The data of the key's default value ("" when it is not set).
reg_default() { wine reg query "$1" /ve "/reg:$2" </dev/null 2>/dev/null | tr -d '\r' | grep -v 'value not set' | grep -F '(Default)'; }
key_exists() { wine reg query "$1" "/reg:$2" </dev/null >/dev/null 2>&1; }

# ------------------------------------------------------------ extra seeds
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
wine reg add "$run_key" /ve /d 'C:\Tools e2e\default.exe' /f </dev/null >/dev/null 2>&1 &&
  wine reg add "$run_key" /v 'Kept Value' /d 'C:\Tools e2e\kept.exe' /f </dev/null >/dev/null 2>&1 ||
  { echo "seeding the default value failed" >&2; exit 1; }
# The same uninstall key in the 64-bit view: a forced uninstall of the 32-bit
# entry must leave it.
wine reg add 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Wajam' /v DisplayName /d 'Wajam' /f /reg:64 \
  </dev/null >/dev/null 2>&1 || { echo "seeding the 64-bit Wajam key failed" >&2; exit 1; }
mkdir -p "$c/Tools e2e" && cp "$helper" "$c/Tools e2e/waiter.exe" || exit 1
printf 'MZ' >"$c/Tools e2e/default.exe" && printf 'MZ' >"$c/Tools e2e/kept.exe" || exit 1

# ---------------------------------------------------------- tasks, end-task
before=$failures
wine 'C:\Tools e2e\waiter.exe' </dev/null >/dev/null 2>&1 &
waiter_pid=$!
for _ in $(seq 1 30); do
  run tasks --offline
  grep -qi '^C:\\Tools e2e\\waiter.exe'$'\t' "$work/tasks.out" && break
  sleep 1
done
[ $rc -eq 0 ] || fail "tasks exit code $rc"
grep -qi '^C:\\Tools e2e\\waiter.exe'$'\t' "$work/tasks.out" || fail "tasks does not list the started program with its full path"
rows=$(($(wc -l <"$work/tasks.out") - 1))
tail -n 1 "$work/tasks.out" | grep -qx "Active tasks ($rows)" || fail "tasks does not end with \"Active tasks ($rows)\""
grep -qi 'veltrane-cli.exe' "$work/tasks.out" || fail "tasks does not list the program itself"
settings=$c/users/$user/AppData/Roaming/Orlenvik/Veltrane/Settings
# The first refresh records without dates; the program may have come up a
# refresh later, on the same day.
grep -qi '^C:\\Tools e2e\\waiter.exe=;[^;]*;'$'\r''$' "$settings/proc.dat" || fail "proc.dat does not record the program"
grep -qi '\\explorer.exe=;;'$'\r''$' "$settings/proc.dat" || fail "proc.dat does not hold the first refresh's lines without dates"

run end-task 'C:\Tools e2e\waiter.exe' --yes --offline
[ $rc -eq 0 ] || fail "end-task exit code $rc; stderr:$(sed 's/^/  /' "$work/end-task.err")"
if timeout 30 tail --pid="$waiter_pid" -f /dev/null; then waiter_pid=; else fail "the ended program still runs"; fi
[ $failures -eq $before ] && ok "tasks lists the started program with its full path and end-task ends it"

# --------------------------------------------------- startup, delete-startup
before=$failures
run startup --offline
[ $rc -eq 0 ] || fail "startup exit code $rc"
for row in "c:\\$pfl\\searchprotect\\bin\\cltmngui.exe" "c:\\$pfl\\notepad++\\updater\\gup.exe" \
           "c:\\$pfl\\conduit\\ct3289847\\toolbarhelper.exe" \
           "c:\\users\\$user\\appdata\\local\\wajam\\wajamupdater.exe" 'c:\tools e2e\default.exe'; do
  grep -qiF -- "$row"$'\t' "$work/startup.out" || fail "startup lacks the row of $row"
done
rows=$(($(wc -l <"$work/startup.out") - 1))
tail -n 1 "$work/startup.out" | grep -qx "Startup Files ($rows)" || fail "startup does not end with \"Startup Files ($rows)\""
default_row=$(grep -niF -- 'c:\tools e2e\default.exe'$'\t' "$work/startup.out" | cut -d: -f1)
[ $failures -eq $before ] && ok "startup lists the Run values of HKCU and of HKLM in both views"

before=$failures
reg_default "$run_key" 64 | grep -qiF 'default.exe' || fail "the seeded default value cannot be read back"
run delete-startup "${default_row:-1}" --yes --offline
[ $rc -eq 0 ] || fail "delete-startup exit code $rc; stderr:$(sed 's/^/  /' "$work/delete-startup.err")"
reg_default "$run_key" 64 | grep -qiF 'default.exe' && fail "the default value is still there"
key_exists "$run_key" 64 || fail "the Run key itself is gone"
for value in 'Kept Value' 'Notepad++ Updater' 'Client Connect'; do
  reg_has "$run_key" "$value" 64 || fail "the value \"$value\" went with the default value"
done
[ $failures -eq $before ] && ok "delete-startup of the default value leaves the key's other values"

# ---------------------------------------------------------- uninstall --force
before=$failures
uninstall64='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall'
run uninstall 'Search Protect by Conduit' --force --yes --offline
[ $rc -eq 0 ] || fail "uninstall --force exit code $rc; stdout: $(cat "$work/uninstall.out"); stderr:$(sed 's/^/  /' "$work/uninstall.err")"
[ -e "$c/$pf/SearchProtect" ] && fail "the program's folder is still there"
# Wine's Recycle Bin is the desktop's trash: an info file names where each item was.
grep -qs "^Path=.*/SearchProtect/bin\$" "$XDG_DATA_HOME"/Trash/info/*.trashinfo &&
  grep -qs "^Path=.*/SearchProtect\$" "$XDG_DATA_HOME"/Trash/info/*.trashinfo ||
  fail "the program's folder is not in the Recycle Bin"
[ -e "$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Search Protect" ] && fail "its Start-menu folder is still there"
key_exists "$uninstall64\\SearchProtect" 64 && fail "its uninstall key is still there"
reg_has "$run_key" 'Client Connect' 64 && fail "its startup value is still there"
[ -d "$c/ProgramData/Microsoft/Windows/Start Menu/Programs" ] || fail "the common programs folder is gone"
[ -f "$c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Notepad++.lnk" ] || fail "a decoy's shortcut is gone"
[ -f "$c/$pf/Notepad++/notepad++.exe" ] || fail "a decoy's folder is gone"
key_exists "$uninstall64\\Notepad++" 64 || fail "a decoy's uninstall key is gone"
reg_has "$run_key" 'Notepad++ Updater' 64 || fail "a decoy's startup value is gone"
[ -f "$c/$pf/Conduit/CT3289847/ToolbarHelper.exe" ] || fail "another adware's folder went too"

run uninstall 'Wajam' --force --yes --offline
[ $rc -eq 0 ] || fail "uninstall --force of Wajam exit code $rc; stdout: $(cat "$work/uninstall.out")"
[ -e "$c/users/$user/AppData/Local/Wajam" ] && fail "Wajam's folder is still there"
[ -d "$c/users/$user/AppData/Local" ] || fail "the local application-data folder is gone"
key_exists "$uninstall64\\Wajam" 32 && fail "Wajam's uninstall key (32-bit view) is still there"
key_exists "$uninstall64\\Wajam" 64 || fail "the same-named key of the 64-bit view is gone"
[ $failures -eq $before ] && ok "uninstall --force removes the folder, its own Start-menu folder and its key (in its view), and leaves the shared folders and decoys"

# ------------------------------------------------------ backups and restore
before=$failures
backups=$settings/Backups
ls "$backups"/Startup\ *.reg >/dev/null 2>&1 || fail "delete-startup left no backup in $backups"
[ "$(ls "$backups"/Uninstall\ *.reg 2>/dev/null | wc -l)" -eq 2 ] || fail "the two forced uninstalls did not leave a backup each"
run restore latest --offline
[ $rc -eq 0 ] || fail "restore latest exit code $rc; stdout: $(cat "$work/restore.out")"
key_exists "$uninstall64\\Wajam" 32 || fail "restore did not bring back Wajam's uninstall key (32-bit view)"
key_exists "$uninstall64\\Wajam" 64 || fail "restore lost the same-named key of the 64-bit view"
[ $failures -eq $before ] && ok "the tool pages' deletions are saved to backups, and restore brings the latest back in its view"

e2e_finish "all tool-page end-to-end checks passed"
