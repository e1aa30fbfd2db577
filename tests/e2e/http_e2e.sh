#!/usr/bin/env bash
# The real WinInet path under Wine against a loopback test server: starts
# tests/e2e/http_test_server.py on 127.0.0.1:80 (it stops by itself), makes
# a test code-signing certificate with openssl, signs test setups with
# osslsigncode (one signed, one changed after signing, one unsigned, one by
# another signer) and runs the network tests of the Win32 test program.
#
# Then "veltrane-cli update" downloads the tag files from it into the
# prefix's settings folder.
#
#   http_e2e.sh VELTRANE_WIN32_TESTS_EXE TEST_SETUP_EXE VELTRANE_CLI_EXE WORK_DIR
set -u -o pipefail
tests_exe=$1 setup_exe=$2 cli_exe=$3 work=$4
unset GTEST_OUTPUT
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$root/scripts/lib/wine.sh"

for tool in python3 openssl osslsigncode; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done
wine_work_fresh "$work" || { echo "no wine prefix" >&2; exit 1; }
setups="$work/setups"
mkdir -p "$setups"
signer="Veltrane Test Signer"

make_certificate() {  # NAME FILE_STEM
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=$1" \
    -addext "extendedKeyUsage=codeSigning" -addext "keyUsage=digitalSignature" \
    -keyout "$2.key" -out "$2.pem" >"$work/openssl.log" 2>&1 &&
    openssl x509 -in "$2.pem" -outform der -out "$2.der"
}
sign() {  # STEM IN OUT
  osslsigncode sign -certs "$1.pem" -key "$1.key" -h sha256 -in "$2" -out "$3" >"$work/sign.log" 2>&1
}
make_certificate "$signer" "$work/maker" || { cat "$work/openssl.log"; exit 1; }
make_certificate "Someone Else" "$work/other" || { cat "$work/openssl.log"; exit 1; }
cp "$setup_exe" "$setups/unsigned.exe"
sign "$work/maker" "$setup_exe" "$setups/signed.exe" || { cat "$work/sign.log"; exit 1; }
sign "$work/other" "$setup_exe" "$setups/other-signer.exe" || { cat "$work/sign.log"; exit 1; }
# One byte of the code changed after signing.
python3 - "$setups/signed.exe" "$setups/tampered.exe" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[0x400] ^= 0xFF
open(sys.argv[2], "wb").write(data)
PY

server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
  wine_prefix_stop "$WINEPREFIX"
}
trap cleanup EXIT
python3 "$root/tests/e2e/http_test_server.py" --address 127.0.0.1 --port 80 --setups "$setups" --lifetime 600 \
  >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 50); do
  grep -q listening "$work/server.log" 2>/dev/null && break
  kill -0 "$server_pid" 2>/dev/null || { echo "the test server did not start:"; cat "$work/server.log"; exit 1; }
  sleep 0.2
done
grep -q listening "$work/server.log" || { echo "the test server did not start"; exit 1; }

VELTRANE_TEST_HTTP_HOST=127.0.0.1 VELTRANE_TEST_SIGNER="$signer" \
  VELTRANE_TEST_SIGNER_CERTIFICATE="Z:$(echo "$work/maker.der" | tr / '\\')" \
  wine "$tests_exe" --gtest_filter='HttpWin32Test.*:SelfUpdateWin32Test.*:UiDispatcherWin32Test.*:*HttpContractTest.*' </dev/null ||
  exit 1

# The console front-end against the same server: both lists replaced, and
# saved sorted, each line once, with CR LF.
VELTRANE_SERVER=127.0.0.1 wine "$cli_exe" update </dev/null >"$work/update.out" 2>"$work/update.err"
status=$?
cat "$work/update.out"
expected=$'maltag.dat: replaced\nmaltagEx.dat: replaced'
if [ $status -ne 0 ] || [ "$(tr -d '\r' <"$work/update.out")" != "$expected" ]; then
  echo "FAIL: veltrane-cli update (exit $status):"; cat "$work/update.err"; exit 1
fi
saved=$(find "$WINEPREFIX/drive_c/users" -path '*Orlenvik/Veltrane/Settings/maltag.dat' | head -1)
if [ -z "$saved" ] || [ "$(od -An -c "$saved" | tr -s ' ')" != "$(printf 'Alpha\r\nbeta\r\nzebra\r\n' | od -An -c | tr -s ' ')" ]; then
  echo "FAIL: the saved maltag.dat is not the sorted list: ${saved:-missing}"; exit 1
fi
echo "ok: veltrane-cli update replaced both lists"
