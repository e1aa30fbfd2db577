#include "scanners/browser_addons.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/fields.h"
#include "base/text.h"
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

// The record's fields are ";"-ended and its name part ends at the first
// "=", so these characters cannot be stored in a name or an address: they
// would shift the fields and make removal act on another path.
std::string WithoutFieldSeparators(std::string_view text, bool dropEquals) {
  std::string result;
  result.reserve(text.size());
  for (char ch : text) {
    if (ch == ';' || (dropEquals && ch == '=')) continue;
    result += ch;
  }
  return result;
}

std::string AddonLine(std::string_view name, std::string_view browser, std::string_view path,
                      std::string_view date, std::string_view address, std::string_view kind) {
  std::string line = WithoutFieldSeparators(name, true);
  line += "=;";
  line += browser;
  line += ';';
  line += path;
  line += ';';
  line += date;
  line += ';';
  line += WithoutFieldSeparators(address, false);
  line += ';';
  line += kind;
  line += ';';
  return line;
}

// The name and address as the description file gives them, by AddonList
// line, for the lines that had to leave characters out of them: the add-on
// is scored on what it really says, since leaving out a ";" could make the
// store's domain, a tag or an exclusion appear.
struct FoundTexts {
  std::string name;
  std::string address;
};
using FoundTextsByLine = std::map<std::string, FoundTexts>;

void AddAddon(AppContext& context, FoundTextsByLine& found, std::string_view name, std::string_view browser,
              std::string_view path, std::string_view date, std::string_view address, std::string_view kind) {
  std::string line = AddonLine(name, browser, path, date, address, kind);
  const bool changed = AddonName(line) != name || SplitField(line, 4, U';') != address;
  // A line dropped as a duplicate keeps the texts of the one already there.
  if (context.state.addonList.Add(line) >= 0 && changed) {
    found.emplace(std::move(line), FoundTexts{std::string(name), std::string(address)});
  }
}

void CheckChromeFile(AppContext& context, FoundTextsByLine& found, const std::string& folderText,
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
  AddAddon(context, found, name, "Chrome", folder, date, address, "dir");
}

// Returns true when the file was the profile's "addons.json": the walk of
// the profile folder ends there.
bool CheckFirefoxFile(AppContext& context, FoundTextsByLine& found, const std::string& folderText,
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
    AddAddon(context, found, *name, "Firefox", file, FileDateText(context, file), *address, "file");
  }
  return true;
}

// Depth first in listing order, with a stack of open listings of its own:
// any program can make a tree thousands of levels deep, and a call per level
// would overflow the program's stack.
void WalkAddonFolder(AppContext& context, FoundTextsByLine& found, std::string_view folder, std::string_view mask,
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
      CheckChromeFile(context, found, folderText, entry.name);
    } else if (CheckFirefoxFile(context, found, folderText, entry.name)) {
      leave();
    }
  }
}

}  // namespace

std::string AddonName(std::string_view addonLine) {
  return std::string(addonLine.substr(0, addonLine.find('=')));
}

namespace {

FoundTextsByLine Collect(AppContext& context) {
  StringList& addons = context.state.addonList;
  addons.SetSorted(true);
  addons.Clear();
  FoundTextsByLine found;
  WalkAddonFolder(context, found, LocalAppDataFolder(context.platform.registry) + "\\Google\\Chrome", "*.*", true,
                  Browser::kChrome);
  WalkAddonFolder(context, found, SpecialFolder(context.platform.system, csidl::kAppData) + "\\Mozilla\\Firefox",
                  "*.*", true, Browser::kFirefox);
  return found;
}

std::string Score(const Definitions& definitions, const FoundTextsByLine& found, std::string_view line,
                  AddonScoring scoring) {
  const auto texts = found.find(std::string(line));
  if (texts == found.end()) return ScoreAddon(definitions, line, scoring);
  return ScoreAddon(definitions, line, texts->second.name, texts->second.address, scoring);
}

}  // namespace

void CollectAddons(AppContext& context) { Collect(context); }

void ScanChromeFolder(AppContext& context, std::string_view folder, std::string_view mask, bool recurse) {
  FoundTextsByLine found;
  WalkAddonFolder(context, found, folder, mask, recurse, Browser::kChrome);
}

void ScanFirefoxFolder(AppContext& context, std::string_view folder, std::string_view mask, bool recurse) {
  FoundTextsByLine found;
  WalkAddonFolder(context, found, folder, mask, recurse, Browser::kFirefox);
}

std::string ScoreAddon(const Definitions& definitions, std::string_view addonLine, AddonScoring scoring) {
  return ScoreAddon(definitions, addonLine, AddonName(addonLine), SplitField(addonLine, 4, U';'), scoring);
}

std::string ScoreAddon(const Definitions& definitions, std::string_view addonLine, std::string_view foundName,
                       std::string_view foundAddress, AddonScoring scoring) {
  const std::string name = AddonName(addonLine);
  const std::string browser = SplitField(addonLine, 1, U';');
  const std::string hitWord = scoring == AddonScoring::kPage ? "ADW." : "MAL.";

  std::string status = scoring == AddonScoring::kPage ? "Ok" : "";
  std::string_view storeDomain;
  if (browser == "Chrome") {
    storeDomain = kChromeStoreDomain;
  } else if (browser == "Firefox") {
    storeDomain = kFirefoxStoreDomain;
  } else {
    return status;
  }
  if (foundAddress.find(storeDomain) == std::string_view::npos) status = "Riskware";
  // The status names the add-on as shown, never the tag, even for a hit in the address.
  if (!definitions.MatchTag(foundName).empty() || !definitions.MatchTag(foundAddress).empty()) {
    status = hitWord + name;
  }

  std::erase(status, ' ');
  return status;
}

void CheckAddons(AppContext& context) {
  const FoundTextsByLine found = Collect(context);
  EngineState& state = context.state;
  MainView& view = context.view;

  // A copy: the pump below may run a page refresh that rebuilds AddonList.
  const std::vector<std::string> lines = state.addonList.Lines();
  for (const std::string& line : lines) {
    view.pump.ProcessPendingMessages();
    ++state.checkedCount;
    view.label2.SetText(std::to_string(state.checkedCount));
    const std::string name = AddonName(line);
    view.sb1.SetText("Checking Addon " + name);

    const std::string status = Score(state.definitions, found, line, AddonScoring::kScan);
    if (status.empty()) continue;

    ++state.foundCount;
    view.label6.SetText(std::to_string(state.foundCount));
    state.foundList.Add(std::to_string(view.list1.RowCount()) + ";[addon]" + line);
    AddProgressLine(context, ": " + SplitField(line, 1, U';') + " Malware Addon (" + status + ") -> " + name +
                                 " -> No action taken.");
    const int row = view.list1.AddRow(status);
    view.list1.SetSubItem(row, 1, "Malware Addon (" + status + ") ");
    view.list1.SetChecked(row, true);
  }
}

std::vector<ScoredAddon> CollectScoredAddons(AppContext& context, AddonScoring scoring) {
  const FoundTextsByLine found = Collect(context);
  std::vector<ScoredAddon> scored;
  for (const std::string& line : context.state.addonList.Lines()) {
    scored.push_back(ScoredAddon{line, Score(context.state.definitions, found, line, scoring)});
  }
  return scored;
}

}  // namespace veltrane
