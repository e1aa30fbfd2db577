/*
 * Reads the startup-locations file beside the running program and turns its text into root and
 * key-path records. ReadStartupLocations finds the file with StartupLocationsPath, reads it and
 * hands the text to ParseStartupLocations, which uses ParseInteger for the count line and for each
 * code line.
 */
#include "tools/startup_locations.h"

#include <cstdint>

#include "base/text.h"

namespace veltrane {
namespace {

// A decimal integer with optional surrounding blanks and sign.
std::optional<int64_t> ParseInteger(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // At most nine digits are taken, so the loop cannot overflow int64_t; an empty text, a lone sign
  // or a tenth digit gives nullopt.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

}  // namespace

StartupLocations ParseStartupLocations(std::string_view text) {
  StartupLocations result;
  const std::vector<std::string> lines = SplitLines(text);
  const std::optional<int64_t> count = lines.empty() ? std::nullopt : ParseInteger(lines[0]);
  if (!count || *count < 0) {
    result.complete = false;
    return result;
  }
  size_t next = 1;
  for (int64_t record = 0; record < *count; ++record) {
    // Running out of lines counts as a bad code. With a count of 2 and only four lines (the count
    // plus one record), next is 4 for the second record, which is not below the size of 4, so
    // parsing stops incomplete.
    const std::optional<int64_t> code = next < lines.size() ? ParseInteger(lines[next]) : std::nullopt;
    if (!code) {
      result.complete = false;
      break;
    }
    // A record cut short after its code keeps an empty key path.
    const std::string keyPath = next + 1 < lines.size() ? lines[next + 1] : std::string();
    next += 3;
    const std::optional<RegistryRoot> root = RootFromCode(static_cast<int>(*code));
    if (!root) continue;
    result.locations.push_back(StartupLocation{static_cast<int>(*code), *root, keyPath});
  }
  return result;
}

std::string StartupLocationsPath(SystemInfo& system) {
  const std::string program = system.ModuleFilePath();
  // Either separator is accepted and the file name is joined after the last one, so "C:\App\v.exe"
  // gives "C:\App\RegBase.rgk".
  const size_t slash = program.find_last_of("\\/");
  if (slash == std::string::npos) return "";
  return program.substr(0, slash + 1) + kStartupLocationsFileName;
}

std::optional<StartupLocations> ReadStartupLocations(Platform& platform) {
  const std::string path = StartupLocationsPath(platform.system);
  if (path.empty()) return std::nullopt;
  const std::optional<std::string> bytes = platform.files.ReadFile(path);
  if (!bytes) return std::nullopt;
  return ParseStartupLocations(BytesToUtf8(*bytes));
}

}  // namespace veltrane
