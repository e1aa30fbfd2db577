#!/usr/bin/env bash
# End to end under Wine: the restore command puts back a backup of registry
# entries of both views, compared with `reg export` before and after. The
# backup is a file of the registry editor itself (its export), so this also
# checks that the restore reads what the editor writes.
#
#   restore_e2e.sh VELTRANE_CLI_EXE WORK_DIR
set -u -o pipefail
cli=$1 work=$2
. "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

e2e_fresh_prefix
trap 'wine_prefix_stop "$WINEPREFIX"' EXIT
user=$(demo_profile_name) || exit 1
backups_unix="$WINEPREFIX/drive_c/users/$user/AppData/Roaming/Orlenvik/Veltrane/Settings/Backups"
mkdir -p "$backups_unix"

key='HKLM\Software\Veltrane Restore E2E'
user_key='HKCU\Software\Veltrane Restore E2E'
quiet() { wine "$@" </dev/null >/dev/null 2>&1; }

# Both views of the machine key and the user key, with every common type.
for view in 32 64; do
  quiet reg add "$key" /reg:$view /v View /t REG_SZ /d "view $view" /f
  quiet reg add "$key" /reg:$view /v "Quoted \"x\"" /t REG_SZ /d 'C:\a\b.exe' /f
  quiet reg add "$key" /reg:$view /v Expand /t REG_EXPAND_SZ /d '%TEMP%\x' /f
  quiet reg add "$key" /reg:$view /v Multi /t REG_MULTI_SZ /d 'one\0two' /f
  quiet reg add "$key" /reg:$view /v Number /t REG_DWORD /d 4660 /f
  quiet reg add "$key" /reg:$view /v Big /t REG_QWORD /d 81985529216486895 /f
  quiet reg add "$key" /reg:$view /v Bytes /t REG_BINARY /d "$(printf '%02x' $(seq 0 120))" /f
  quiet reg add "$key\\Sub" /reg:$view /ve /d "default $view" /f
done
quiet reg add "$user_key" /v Run /d '"C:\Program Files\x\x.exe" /s' /f

export_all() {  # NAME: the three keys as the registry editor exports them, as UTF-8
  local name=$1
  for view in 32 64; do
    quiet reg export "$key" "C:\\$name-$view.reg" /reg:$view /y
  done
  quiet reg export "$user_key" "C:\\$name-user.reg" /y
  for part in 32 64 user; do
    iconv -f UTF-16 -t UTF-8 "$WINEPREFIX/drive_c/$name-$part.reg" | tr -d '\r' >"$work/$name-$part.txt" ||
      fail "no export $name-$part"
  done
}
export_all before
grep -q 'view 32' "$work/before-32.txt" && grep -q 'view 64' "$work/before-64.txt" ||
  fail "the two views were not seeded apart"

# The backup: the editor's format as `reg export` writes it, 32-bit view by
# its Wow6432Node path (read in the 64-bit view, as the 64-bit editor names it).
quiet reg export 'HKLM\Software\Wow6432Node\Veltrane Restore E2E' 'C:\part-32.reg' /reg:64 /y
quiet reg export "$key" 'C:\part-64.reg' /reg:64 /y
quiet reg export "$user_key" 'C:\part-user.reg' /y
{
  printf '\xff\xfe'
  { printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    for part in 32 64 user; do
      iconv -f UTF-16 -t UTF-8 "$WINEPREFIX/drive_c/part-$part.reg" | tail -n +2
    done
  } | iconv -f UTF-8 -t UTF-16LE
} >"$backups_unix/Clean 2026-12-13 05-00-00.reg"
grep -c . "$backups_unix/Clean 2026-12-13 05-00-00.reg" >/dev/null || fail "no backup made"

for view in 32 64; do quiet reg delete "$key" /reg:$view /f; done
quiet reg delete "$user_key" /f

# The list, then the restore of the latest.
wine "$cli" restore </dev/null 2>"$work/list.err" | tr -d '\r' >"$work/list.out"
rc=$?
[ $rc -eq 0 ] && grep -q '^  Clean 2026-12-13 05-00-00.reg$' "$work/list.out" && ok "restore lists the backup" ||
  fail "restore list (exit $rc): $(cat "$work/list.out" "$work/list.err")"

wine "$cli" restore latest </dev/null 2>"$work/restore.err" | tr -d '\r' >"$work/restore.out"
rc=$?
[ $rc -eq 0 ] && ok "restore latest exits 0" || fail "restore latest exit $rc: $(cat "$work/restore.out" "$work/restore.err")"
grep -q '^Restored: HKEY_LOCAL_MACHINE\\Software\\Wow6432Node\\Veltrane Restore E2E, value "View"$' "$work/restore.out" ||
  fail "no line for the 32-bit view's value: $(cat "$work/restore.out")"

export_all after
for part in 32 64 user; do
  if diff -u "$work/before-$part.txt" "$work/after-$part.txt" >"$work/diff-$part.txt"; then
    ok "the $part key is back exactly (reg export)"
  else
    fail "the $part key differs after the restore: $(cat "$work/diff-$part.txt")"
  fi
done

# Again: everything exists, nothing is overwritten, the exit code says so.
quiet reg add "$user_key" /v Run /d 'changed meanwhile' /f
wine "$cli" restore latest </dev/null 2>/dev/null | tr -d '\r' >"$work/again.out"
rc=$?
[ $rc -eq 1 ] && grep -q '^Not restored, it exists again: HKEY_CURRENT_USER\\Software\\Veltrane Restore E2E, value "Run"$' \
  "$work/again.out" && ok "a second restore overwrites nothing" || fail "second restore (exit $rc): $(cat "$work/again.out")"
wine reg query "$user_key" /v Run </dev/null 2>/dev/null | grep -q 'changed meanwhile' || fail "a value that exists again was overwritten"

echo "$failures failure(s)"
[ $failures -eq 0 ]
