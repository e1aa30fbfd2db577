/*
 * Holds a fixed, editable picture of the machine for tests. The constructor fills an OS version, a
 * table of folder paths keyed by CSIDL, and a table of named known folders under a "C:\Users\User"
 * profile. Known-folder names are stored lower-cased, and KnownFolder lowers its argument too, so
 * lookups ignore case. Both lookups answer "" for an entry that is absent, and the setters remove
 * an entry when given an empty path. Version can be made to fail for a chosen number of calls and
 * counts every query.
 */
#include "platform/fake/system_info_fake.h"

#include "base/text.h"

namespace veltrane {

FakeSystemInfo::FakeSystemInfo() {
  // The version fields are kept as given, without interpretation.
  version_ = OsVersion{2, 6, 1, 7601, "Service Pack 1", 1};
  const std::string profile = "C:\\Users\\User";
  const std::string startMenu = profile + "\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu";
  const std::string commonStartMenu = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu";
  const std::string roamingWindows = profile + "\\AppData\\Roaming\\Microsoft\\Windows";
  const std::string localWindows = profile + "\\AppData\\Local\\Microsoft\\Windows";
  // Several CSIDLs share a path here, so changing one with SetSpecialFolder does not change the
  // other. kDesktop and kDesktopDirectory both point to the profile's Desktop, and kFavorites and
  // kCommonFavorites both point to its Favorites.
  specialFolders_ = {
      {csidl::kDesktop, profile + "\\Desktop"},
      {csidl::kDesktopDirectory, profile + "\\Desktop"},
      {csidl::kPersonal, profile + "\\Documents"},
      {csidl::kMyMusic, profile + "\\Music"},
      {csidl::kMyVideo, profile + "\\Videos"},
      {csidl::kMyPictures, profile + "\\Pictures"},
      {csidl::kStartMenu, startMenu},
      {csidl::kPrograms, startMenu + "\\Programs"},
      {csidl::kStartup, startMenu + "\\Programs\\Startup"},
      {csidl::kAppData, profile + "\\AppData\\Roaming"},
      {csidl::kLocalAppData, profile + "\\AppData\\Local"},
      {csidl::kProfile, profile},
      {csidl::kCommonStartMenu, commonStartMenu},
      {csidl::kCommonPrograms, commonStartMenu + "\\Programs"},
      {csidl::kCommonStartup, commonStartMenu + "\\Programs\\Startup"},
      {csidl::kCommonDesktopDirectory, "C:\\Users\\Public\\Desktop"},
      {csidl::kCommonDocuments, "C:\\Users\\Public\\Documents"},
      {csidl::kCommonMusic, "C:\\Users\\Public\\Music"},
      {csidl::kCommonPictures, "C:\\Users\\Public\\Pictures"},
      {csidl::kCommonVideo, "C:\\Users\\Public\\Videos"},
      {csidl::kCommonAppData, "C:\\ProgramData"},
      {csidl::kWindows, windowsFolder_},
      {csidl::kSystem, systemFolder_},
      {csidl::kProgramFiles, "C:\\Program Files"},
      {csidl::kProgramFilesX86, "C:\\Program Files (x86)"},
      {csidl::kFavorites, profile + "\\Favorites"},
      {csidl::kCommonFavorites, profile + "\\Favorites"},
      {csidl::kRecent, roamingWindows + "\\Recent"},
      {csidl::kSendTo, roamingWindows + "\\SendTo"},
      {csidl::kNetHood, roamingWindows + "\\Network Shortcuts"},
      {csidl::kPrintHood, roamingWindows + "\\Printer Shortcuts"},
      {csidl::kTemplates, roamingWindows + "\\Templates"},
      {csidl::kCookies, roamingWindows + "\\Cookies"},
      {csidl::kCommonTemplates, "C:\\ProgramData\\Microsoft\\Windows\\Templates"},
      {csidl::kAdminTools, startMenu + "\\Programs\\Administrative Tools"},
      {csidl::kCommonAdminTools, commonStartMenu + "\\Programs\\Administrative Tools"},
      {csidl::kInternetCache, localWindows + "\\Temporary Internet Files"},
      {csidl::kHistory, localWindows + "\\History"},
      {csidl::kCdBurnArea, localWindows + "\\Burn\\Burn"},
      {csidl::kCommonOemLinks, "C:\\ProgramData\\OEM Links"},
      {csidl::kProgramFilesCommon, "C:\\Program Files\\Common Files"},
      {csidl::kProgramFilesCommonX86, "C:\\Program Files (x86)\\Common Files"},
  };
  // Keys are written in mixed case for reading and are folded when stored below, so "downloads"
  // and "DOWNLOADS" both find "Downloads".
  const std::pair<const char*, std::string> knownFolders[] = {
      {"Downloads", profile + "\\Downloads"},
      {"Links", profile + "\\Links"},
      {"SavedGames", profile + "\\Saved Games"},
      {"Contacts", profile + "\\Contacts"},
      {"SavedSearches", profile + "\\Searches"},
      {"OneDrive", profile + "\\OneDrive"},
      {"Public", "C:\\Users\\Public"},
      {"ProgramFilesCommonX64", "C:\\Program Files\\Common Files"},
  };
  for (const auto& [name, path] : knownFolders) knownFolders_[ToLower(name)] = path;
}

std::optional<OsVersion> FakeSystemInfo::Version() {
  // Counted before the failure check, so failed queries are counted too.
  ++versionQueries_;
  // Each failure is used up by one call. With versionFailures_ at 2, the first two calls return
  // nullopt and the third returns version_, leaving versionQueries_ at 3.
  if (versionFailures_ > 0) {
    --versionFailures_;
    return std::nullopt;
  }
  return version_;
}

std::string FakeSystemInfo::SpecialFolder(int csidl) {
  auto it = specialFolders_.find(csidl);
  // An unknown CSIDL gives "" rather than an error, so callers see it the same as a folder that
  // was removed.
  return it == specialFolders_.end() ? std::string() : it->second;
}

std::string FakeSystemInfo::KnownFolder(std::string_view name) {
  auto it = knownFolders_.find(ToLower(name));
  return it == knownFolders_.end() ? std::string() : it->second;
}

void FakeSystemInfo::SetSpecialFolder(int csidl, std::string path) {
  // An empty path removes the entry, so SpecialFolder then answers "" just as for a CSIDL that was
  // never set.
  if (path.empty()) {
    specialFolders_.erase(csidl);
  } else {
    specialFolders_[csidl] = std::move(path);
  }
}

void FakeSystemInfo::SetKnownFolder(std::string_view name, std::string path) {
  if (path.empty()) {
    // Folded the same way as in the constructor, so any spelling of the name replaces or removes
    // the one entry.
    knownFolders_.erase(ToLower(name));
  } else {
    knownFolders_[ToLower(name)] = std::move(path);
  }
}

}  // namespace veltrane
