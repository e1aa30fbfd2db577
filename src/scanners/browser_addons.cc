#include "scanners/browser_addons.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "engine/finding_codec.h"
#include "engine/folders.h"
#include "engine/scan_log.h"
#include "platform/system_info.h"

namespace veltrane {
namespace {

// The description files are searched for these exact texts.
constexpr std::string_view kChromeNameMarker = "\"name\": \"";
constexpr std::string_view kChromeAddressMarker = "\"update_url\": \"";
constexpr std::string_view kFirefoxIdMarker = "\"id\":\"";
constexpr std::string_view kFirefoxNameMarker = "\"name\":\"";
constexpr std::string_view kFirefoxAddressMarker = "\"sourceURI\":\"";

enum class Browser { kChrome, kFirefox };

// The file's last-write date in the locale's short date format; "" when the
// date cannot be read.
std::string FileDateText(AppContext& context, const std::string& path) {
  const auto time = context.platform.files.LastWriteTime(path);
  if (!time) return std::string();
  Clock& clock = context.platform.clock;
  return clock.FormatShortDate(clock.ToLocal(*time));
}

// The description file as one text, each line ended by CR LF; nullopt when
// it cannot be read.
std::optional<std::string> ReadDescription(AppContext& context, const std::string& path) {
  auto bytes = context.platform.files.ReadFile(path);
  if (!bytes) return std::nullopt;
  return JoinLinesCrLf(SplitLines(BytesToUtf8(*bytes)));
}

// The text between the marker at markerPos and the next double quote;
// nullopt when no double quote follows (a file cut short).
std::optional<std::string> ClosedValueAfter(std::string_view text, size_t markerPos, std::string_view marker) {
  const std::string_view rest = text.substr(markerPos + marker.size());
  const size_t quote = rest.find('"');
  if (quote == std::string_view::npos) return std::nullopt;
  return std::string(rest.substr(0, quote));
}

// The end (just past its closing brace) of the JSON object that holds the
// text at pos, or the text's end when the object never closes (a file cut
// short). Braces within strings don't count, nor do those of the objects and
// lists nested in it.
size_t JsonObjectEnd(std::string_view text, size_t pos) {
  int depth = 0;
  bool inString = false;
  for (size_t i = pos; i < text.size(); ++i) {
    const char ch = text[i];
    if (inString) {
      if (ch == '\\') {
        ++i;
      } else if (ch == '"') {
        inString = false;
      }
    } else if (ch == '"') {
      inString = true;
    } else if (ch == '{' || ch == '[') {
      ++depth;
    } else if (ch == '}' || ch == ']') {
      if (depth == 0) return i + 1;
      --depth;
    }
  }
  return text.size();
}

// Collected lines that are equal ignoring case are one add-on: the first stays.
void AddAddon(AppContext& context, std::string_view name, std::string_view browser, std::string_view path,
              std::string_view date, std::string_view address, std::string_view kind) {
  context.state.addonList.Add(Addon{std::string(name), std::string(browser), std::string(path),
                                    std::string(date), std::string(address), std::string(kind)});
}

void CheckChromeFile(AppContext& context, const std::string& folderText,
                     const std::string& fileName) {
  if (ToLower(fileName) != "manifest.json") return;
  if (ToLower(folderText).find("extensions") == std::string::npos) return;
  const std::string manifestPath = folderText + fileName;
  const auto text = ReadDescription(context, manifestPath);
  if (!text) return;

  const size_t namePos = text->find(kChromeNameMarker);
  if (namePos == std::string::npos) return;
  // An empty name, or one never closed (a file cut short, as while the
  // browser updates it), names no add-on.
  const std::string name = ClosedValueAfter(*text, namePos, kChromeNameMarker).value_or("");
  if (name.empty()) return;
  // A localised placeholder such as "__MSG_appName__".
  if (ToLower(name).find("_msg_") != std::string::npos) return;

  std::string folder, date, address;
  const size_t addressPos = text->find(kChromeAddressMarker);
  if (addressPos != std::string::npos) {
    // An address cut short would score as not from the store.
    const auto found = ClosedValueAfter(*text, addressPos, kChromeAddressMarker);
    if (!found) return;
    address = *found;
    // The folder holding "manifest.json" is a version folder; its parent is
    // the extension's own folder, which removal takes away whole.
    const std::string versionFolder = folderText.substr(0, folderText.size() - 1);
    const size_t slash = versionFolder.rfind('\\');
    folder = slash == std::string::npos ? std::string() : versionFolder.substr(0, slash);
    date = FileDateText(context, manifestPath);
  }
  // Removal takes the folder away whole: it must lie inside an extensions
  // folder. A manifest outside the id\version layout would otherwise name
  // the extensions folder itself, or the browser profile above it.
  if (!folder.empty() && ToLower(folder).find("\\extensions\\") == std::string::npos) return;
  if (folder.find(';') != std::string::npos) return;
  AddAddon(context, name, "Chrome", folder, date, address, "dir");
}

// Returns true when the file was the profile's "addons.json": the walk of
// the profile folder ends there.
bool CheckFirefoxFile(AppContext& context, const std::string& folderText,
                      const std::string& fileName) {
  if (ToLower(fileName) != "addons.json") return false;
  if (ToLower(folderText).find("firefox\\profiles") == std::string::npos) return false;
  auto read = ReadDescription(context, folderText + fileName);
  if (!read) return true;
  std::string text = std::move(*read);

  // Each add-on's fields are paired by their order in its entry: its id,
  // then the next name, then the next source address. An entry lacking one
  // of them yields nothing: the search never runs on into the next entry,
  // whose name, address or file would be paired with another add-on's.
  size_t pos = 0;
  while ((pos = text.find(kFirefoxIdMarker, pos)) != std::string::npos) {
    const std::string_view entry = std::string_view(text).substr(pos, JsonObjectEnd(text, pos) - pos);
    pos += entry.size();
    // A value cut short (the file's end) counts as missing.
    const auto id = ClosedValueAfter(entry, 0, kFirefoxIdMarker);
    if (!id) continue;

    const size_t namePos = entry.find(kFirefoxNameMarker, kFirefoxIdMarker.size() + id->size());
    if (namePos == std::string_view::npos) continue;
    const auto name = ClosedValueAfter(entry, namePos, kFirefoxNameMarker);
    if (!name) continue;

    const size_t addressPos = entry.find(kFirefoxAddressMarker, namePos + kFirefoxNameMarker.size() + name->size());
    if (addressPos == std::string_view::npos) continue;
    const auto address = ClosedValueAfter(entry, addressPos, kFirefoxAddressMarker);
    if (!address) continue;

    // The id names a file in the profile's "extensions" folder; an id that
    // would lead out of it, or that a record cannot hold, is not followed.
    if (id->find_first_of("\\/:;") != std::string::npos) continue;
    const std::string file = folderText + "extensions\\" + *id + ".xpi";
    if (file.find(';') != std::string::npos) continue;
    if (!context.platform.files.FileExists(file)) continue;
    AddAddon(context, *name, "Firefox", file, FileDateText(context, file), *address, "file");
  }
  return true;
}

// Depth first in listing order, with a stack of open listings of its own:
// any program can make a tree thousands of levels deep, and a call per level
// would overflow the program's stack.
void WalkAddonFolder(AppContext& context, std::string_view folder, std::string_view mask,
                     bool recurse, Browser browser) {
  // An open folder: its listing and the length of its path with the final
  // "\" (folderText begins with it while it is open).
  struct Level {
    std::unique_ptr<DirectoryListing> listing;
    size_t folderLength;
  };
  std::vector<Level> levels;
  std::string folderText = WithTrailingBackslash(folder);
  const auto enter = [&] {
    auto listing = context.platform.files.List(folderText + std::string(mask));
    if (!listing) return false;
    levels.push_back(Level{std::move(listing), folderText.size()});
    return true;
  };
  // Closes the innermost folder; the walk of the one above goes on.
  const auto leave = [&] {
    levels.pop_back();
    if (!levels.empty()) folderText.resize(levels.back().folderLength);
  };
  if (!enter()) return;

  DirectoryEntry entry;
  while (!levels.empty()) {
    if (levels.back().listing->Next(&entry) != ListingStatus::kEntry) {
      leave();
      continue;
    }
    context.view.pump.ProcessPendingMessages();
    if (entry.IsDirectory()) {
      if (entry.name == "." || entry.name == "..") continue;
      // A junction or link may lead back up the tree.
      if (recurse && !entry.IsReparsePoint()) {
        const size_t parentLength = folderText.size();
        folderText.append(entry.name).append("\\");
        if (!enter()) folderText.resize(parentLength);
      }
      continue;
    }
    context.view.sb1.SetText(folderText + entry.name);
    if (browser == Browser::kChrome) {
      CheckChromeFile(context, folderText, entry.name);
    } else if (CheckFirefoxFile(context, folderText, entry.name)) {
      leave();
    }
  }
}

void Collect(AppContext& context) {
  AddonList& addons = context.state.addonList;
  addons.SetSorted(true);
  addons.Clear();
  WalkAddonFolder(context, LocalAppDataFolder(context.platform.registry) + "\\Google\\Chrome", "*.*", true,
                  Browser::kChrome);
  WalkAddonFolder(context, SpecialFolder(context.platform.system, csidl::kAppData) + "\\Mozilla\\Firefox", "*.*",
                  true, Browser::kFirefox);
}

}  // namespace

void CollectAddons(AppContext& context) { Collect(context); }

void ScanChromeFolder(AppContext& context, std::string_view folder, std::string_view mask, bool recurse) {
  WalkAddonFolder(context, folder, mask, recurse, Browser::kChrome);
}

void ScanFirefoxFolder(AppContext& context, std::string_view folder, std::string_view mask, bool recurse) {
  WalkAddonFolder(context, folder, mask, recurse, Browser::kFirefox);
}

std::string ScoreAddon(const Definitions& definitions, const Addon& addon, AddonScoring scoring) {
  const std::string hitWord = scoring == AddonScoring::kPage ? "ADW." : "MAL.";

  std::string status = scoring == AddonScoring::kPage ? "Ok" : "";
  std::string_view storeDomain;
  if (addon.browser == "Chrome") {
    storeDomain = kChromeStoreDomain;
  } else if (addon.browser == "Firefox") {
    storeDomain = kFirefoxStoreDomain;
  } else {
    return status;
  }
  // Scored on the name and address as found: leaving out a ";" could make
  // the store's domain, a tag or an exclusion appear.
  if (addon.address.find(storeDomain) == std::string::npos) status = "Riskware";
  // The status names the add-on as its line shows it, never the tag, even
  // for a hit in the address.
  if (!definitions.MatchTag(addon.name).empty() || !definitions.MatchTag(addon.address).empty()) {
    status = hitWord + AddonLineName(addon);
  }

  std::erase(status, ' ');
  return status;
}

void CheckAddons(AppContext& context) {
  Collect(context);
  EngineState& state = context.state;
  MainView& view = context.view;

  // A copy: the pump below may run a page refresh that rebuilds AddonList.
  const std::vector<Addon> addons(state.addonList.begin(), state.addonList.end());
  for (const Addon& addon : addons) {
    view.pump.ProcessPendingMessages();
    ++state.checkedCount;
    view.label2.SetText(std::to_string(state.checkedCount));
    view.sb1.SetText("Checking Addon " + AddonLineName(addon));

    const std::string status = ScoreAddon(state.definitions, addon, AddonScoring::kScan);
    if (status.empty()) continue;

    ++state.foundCount;
    view.label6.SetText(std::to_string(state.foundCount));
    Finding finding;
    finding.kind = FindingKind::kAddon;
    finding.row = view.list1.RowCount();
    finding.caption = status;
    finding.addon = addon;
    AddProgressLine(context, FindingLogText(finding));
    const int row = view.list1.AddRow(finding.caption);
    view.list1.SetSubItem(row, 1, FindingLocation(finding));
    view.list1.SetChecked(row, true);
    state.foundList.Add(std::move(finding));
  }
}

}  // namespace veltrane
