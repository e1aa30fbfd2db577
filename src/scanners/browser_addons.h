// Browser add-ons: Chrome extensions and Firefox add-ons of the current
// user, found by walking the browsers' profile folders and reading their
// description files as plain text. They are kept in AddonList as typed
// entries (engine/findings.h), in the order of their lines:
//   Chrome:  name + "=;Chrome;" + folder + ";" + date + ";" + address + ";dir;"
//   Firefox: name + "=;Firefox;" + file + ";" + date + ";" + address + ";file;"
// A folder or file whose path holds ";" is not listed (its line could not
// show it).
// The add-ons page (app/pages) shows them with a status; the scan's add-on
// check turns every suspicious one into a detection.
#pragma once

#include <string>
#include <string_view>

#include "definitions/definitions.h"
#include "engine/app_context.h"
#include "engine/findings.h"

namespace veltrane {

// An add-on whose source address lacks its browser's store domain
// (case-sensitive substring) is "Riskware".
inline constexpr std::string_view kChromeStoreDomain = "google.com";
inline constexpr std::string_view kFirefoxStoreDomain = "addons.mozilla.org";

// Clears AddonList and fills it: the Chrome walk of the "Local AppData"
// folder + "\Google\Chrome", then the Firefox walk of the application-data
// folder + "\Mozilla\Firefox".
void CollectAddons(AppContext& context);

// The two walks (mask such as "*.*"). Neither enters a reparse point, and
// neither polls AbortRequested: a collection runs to its end.
void ScanChromeFolder(AppContext& context, std::string_view folder, std::string_view mask, bool recurse);
void ScanFirefoxFolder(AppContext& context, std::string_view folder, std::string_view mask, bool recurse);

// Where an add-on's status is shown: the page says "Ok" for a clean add-on
// and "ADW." for a tag hit; the scan gives "" for a clean one and "MAL.".
enum class AddonScoring { kPage, kScan };

// The status of an add-on: "Riskware" when its source address lacks the
// browser's store domain; the hit word + the name as its line shows it when
// a tag matches the name or the address (a tag hit wins). Spaces are
// removed. The tags, exclusions and store domain are looked for in the name
// and address as found.
std::string ScoreAddon(const Definitions& definitions, const Addon& addon, AddonScoring scoring);

// The scan's add-on check: collects the add-ons and records every one with
// a status as a detection (a Finding of FoundList, a ScanLog line, a List1
// row).
void CheckAddons(AppContext& context);

}  // namespace veltrane
