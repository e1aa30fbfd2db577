/*
 * Supplies the shared helpers of the registry seam: a default value enumeration built from the
 * per-value queries, conversions between roots and their names, handle values and codes, and the
 * mapping of 32-bit-view paths to where they live in the 64-bit registry. Wow64NativePath splits a
 * path into parts, decides from the root and the first parts whether the key is redirected, and
 * rebuilds the path with a "Wow6432Node" level inserted.
 */
#include "platform/registry.h"

#include <array>

#include "base/text.h"

namespace veltrane {

std::vector<RegistryValueEntry> RegistryKey::EnumerateValues() {
  std::vector<RegistryValueEntry> entries;
  for (std::string& name : ValueNames()) {
    const std::optional<RegistryValueType> type = ValueType(name);
    if (!type) continue;  // gone since it was listed
    // The name is moved into the entry here, so the text below is read back through entry.name.
    RegistryValueEntry entry{std::move(name), *type, {}};
    if (*type == RegistryValueType::kString || *type == RegistryValueType::kExpandString) {
      // A string value whose text cannot be read is kept with empty text rather than dropped.
      entry.text = ReadString(entry.name).value_or("");
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string_view RootName(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::kClassesRoot: return "HKEY_CLASSES_ROOT";
    case RegistryRoot::kCurrentUser: return "HKEY_CURRENT_USER";
    case RegistryRoot::kLocalMachine: return "HKEY_LOCAL_MACHINE";
    case RegistryRoot::kUsers: return "HKEY_USERS";
    case RegistryRoot::kCurrentConfig: return "HKEY_CURRENT_CONFIG";
  }
  return "";
}

uint32_t RootHandleValue(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::kClassesRoot: return 0x80000000u;
    case RegistryRoot::kCurrentUser: return 0x80000001u;
    case RegistryRoot::kLocalMachine: return 0x80000002u;
    case RegistryRoot::kUsers: return 0x80000003u;
    case RegistryRoot::kCurrentConfig: return 0x80000005u;
  }
  return 0;
}

std::optional<RegistryRoot> RootFromCode(int code) {
  // Codes map one to one onto the enum values 0 to 4, so the cast is made only after the range
  // check; -1 or 5 give nullopt.
  if (code < 0 || code > 4) return std::nullopt;
  return static_cast<RegistryRoot>(code);
}

int RootCode(RegistryRoot root) { return static_cast<int>(root); }

namespace {

constexpr std::string_view kWow64Node = "Wow6432Node";

// The keys of a Classes tree that 64-bit Windows keeps apart for 32-bit
// programs; the rest of Classes is shared by both views.
bool IsRedirectedClassesKey(std::string_view name) {
  constexpr std::array<std::string_view, 5> kRedirected = {"CLSID", "DirectShow", "Interface", "Media Type",
                                                           "MediaFoundation"};
  for (std::string_view redirected : kRedirected) {
    if (EqualsIgnoreCase(name, redirected)) return true;
  }
  return false;
}

// Splits at backslashes and drops empty pieces, so a doubled or trailing backslash adds no part
// and "" gives none; the views point into path, which must outlive them.
std::vector<std::string_view> PathParts(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The parts joined again, with "Wow6432Node" inserted before part `at`.
std::string JoinWithNode(const std::vector<std::string_view>& parts, size_t at) {
  std::string result;
  // The loop runs once past the last part, so an at equal to the part count puts the node at the
  // end: ["SOFTWARE"] with at 1 gives "SOFTWARE\Wow6432Node".
  for (size_t i = 0; i <= parts.size(); ++i) {
    if (i == at) {
      if (!result.empty()) result += '\\';
      result += kWow64Node;
    }
    if (i == parts.size()) break;
    if (!result.empty()) result += '\\';
    result += parts[i];
  }
  return result;
}

}  // namespace

std::string Wow64NativePath(RegistryRoot root, std::string_view path) {
  const std::vector<std::string_view> parts = PathParts(path);
  // Any "Wow6432Node" part, in any case, means the path already names the native location.
  for (std::string_view part : parts) {
    if (EqualsIgnoreCase(part, kWow64Node)) return std::string(path);
  }
  const auto is = [&parts](size_t index, std::string_view name) {
    return index < parts.size() && EqualsIgnoreCase(parts[index], name);
  };
  switch (root) {
    case RegistryRoot::kLocalMachine:
      if (!is(0, "SOFTWARE")) break;
      // Under SOFTWARE everything but Classes is redirected as a whole, so "SOFTWARE\Vendor\App"
      // becomes "SOFTWARE\Wow6432Node\Vendor\App"; inside Classes only the listed keys move, so
      // "SOFTWARE\Classes\CLSID\x" becomes "SOFTWARE\Classes\Wow6432Node\CLSID\x".
      if (!is(1, "Classes")) return JoinWithNode(parts, 1);
      if (parts.size() > 2 && IsRedirectedClassesKey(parts[2])) return JoinWithNode(parts, 2);
      break;
    case RegistryRoot::kCurrentUser:
      if (is(0, "Software") && is(1, "Classes") && parts.size() > 2 && IsRedirectedClassesKey(parts[2])) {
        return JoinWithNode(parts, 2);
      }
      break;
    case RegistryRoot::kClassesRoot:
      if (!parts.empty() && IsRedirectedClassesKey(parts[0])) return JoinWithNode(parts, 0);
      break;
    case RegistryRoot::kUsers:
    case RegistryRoot::kCurrentConfig: break;
  }
  // Unredirected paths come back verbatim, while redirected ones are rebuilt from the parts with
  // single backslashes.
  return std::string(path);
}

}  // namespace veltrane
