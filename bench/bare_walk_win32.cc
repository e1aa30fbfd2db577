// The yardstick of bench/wine_scan_speed.sh: walks the three registry trees
// that a scan walks (HKEY_CURRENT_USER whole, then CurrentVersion of the
// machine's software in the 64-bit and in the 32-bit view) with the fewest
// registry calls that reading them takes, and matches nothing. Each key is
// opened once, by its name below its parent's open handle; its subkey names
// are listed (one call each), then each value's name, type and data come
// from one enumeration call (a second when the data outgrew the buffer).
// Prints what it read; a Windows program, run under Wine.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Counts {
  unsigned long long keys = 0;
  unsigned long long values = 0;
  unsigned long long dataBytes = 0;
};

class BareWalk {
 public:
  void Walk(HKEY parent, const wchar_t* name, REGSAM view) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(parent, name, 0, KEY_READ | view, &key) != ERROR_SUCCESS) return;
    ++counts_.keys;
    std::vector<std::wstring> subkeys;
    wchar_t subkey[256];  // the longest key name and its NUL
    for (DWORD index = 0;; ++index) {
      DWORD length = 256;
      if (RegEnumKeyExW(key, index, subkey, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      subkeys.emplace_back(subkey, length);
    }
    for (DWORD index = 0;; ++index) {
      LSTATUS status = ERROR_MORE_DATA;
      DWORD size = 0;
      for (int attempt = 0; attempt < 8 && status == ERROR_MORE_DATA; ++attempt) {
        if (attempt > 0 && size > data_.size()) data_.resize(size);
        DWORD nameLength = static_cast<DWORD>(valueName_.size());
        DWORD type = 0;
        size = static_cast<DWORD>(data_.size());
        status = RegEnumValueW(key, index, valueName_.data(), &nameLength, nullptr, &type, data_.data(), &size);
      }
      if (status != ERROR_SUCCESS) break;
      ++counts_.values;
      counts_.dataBytes += size;
    }
    for (const std::wstring& name : subkeys) Walk(key, name.c_str(), view);
    RegCloseKey(key);
  }

  const Counts& counts() const { return counts_; }

 private:
  Counts counts_;
  std::vector<wchar_t> valueName_ = std::vector<wchar_t>(16384);
  std::vector<BYTE> data_ = std::vector<BYTE>(4096);
};

}  // namespace

int main() {
  BareWalk walk;
  walk.Walk(HKEY_CURRENT_USER, L"", 0);
  walk.Walk(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion", KEY_WOW64_64KEY);
  walk.Walk(HKEY_LOCAL_MACHINE, L"Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion", KEY_WOW64_32KEY);
  std::printf("%llu keys, %llu values, %llu bytes of data\n", walk.counts().keys, walk.counts().values,
              walk.counts().dataBytes);
  return 0;
}
