/*
 * Reads the programs listed under one uninstall-style registry key into programList. For each
 * subkey it reads five text values and records the key path, root and view. It then scores
 * DisplayName against the tags.
 */
#include "scanners/installed_programs.h"

#include <string>
#include <vector>

namespace veltrane {
namespace {

std::string ReadText(RegistryKey& key, std::string_view name) {
  // A value of another type counts as missing.
  return key.ReadString(name).value_or(std::string());
}

}  // namespace

void ReadUninstallKey(AppContext& context, RegistryRoot root, std::string_view basePath, RegistryView view,
                      bool honourAbort) {
  context.view.sb1.SetText("Refreshing Programs " + std::string(basePath));

  // The subkey names are gathered first, and the base key is closed at the end of this block,
  // before the loop.
  std::vector<std::string> names;
  {
    auto base = context.platform.registry.OpenKey(root, basePath, RegistryAccess::kRead, view);
    if (!base) return;
    names = base->SubkeyNames();
  }

  for (const std::string& name : names) {
    // With honourAbort false, the listing runs to its end even after an abort.
    if (honourAbort && context.state.abortRequested) break;
    context.view.pump.ProcessPendingMessages();

    const std::string keyPath = std::string(basePath) + "\\" + name;
    auto key = context.platform.registry.OpenKey(root, keyPath, RegistryAccess::kRead, view);
    // A subkey that cannot be opened for reading is skipped, not reported.
    if (!key) continue;

    TMyPUninstall program;
    program.DisplayName = ReadText(*key, "DisplayName");
    program.DisplayVersion = ReadText(*key, "DisplayVersion");
    program.InstallLocation = ReadText(*key, "InstallLocation");
    program.UninstallString = ReadText(*key, "UninstallString");
    program.Publisher = ReadText(*key, "Publisher");
    program.KeyPath = keyPath;
    program.RootKey = root;
    program.View = view;

    const std::string tag = context.state.definitions.MatchTag(program.DisplayName);
    // A tag "Foo" gives the status "ADW.Foo"; no tag gives "Ok".
    program.Status = tag.empty() ? std::string("Ok") : "ADW." + tag;

    // A subkey without a DisplayName is scored but never added.
    if (!program.DisplayName.empty()) context.state.programList.Add(std::move(program));
  }
}

}  // namespace veltrane
