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
  context.view.statusBar.SetText("Refreshing Programs " + std::string(basePath));

  std::vector<std::string> names;
  {
    auto base = context.platform.registry.OpenKey(root, basePath, RegistryAccess::kRead, view);
    if (!base) return;
    names = base->SubkeyNames();
  }

  for (const std::string& name : names) {
    if (honourAbort && context.state.abortRequested) break;
    context.view.pump.ProcessPendingMessages();

    const std::string keyPath = std::string(basePath) + "\\" + name;
    auto key = context.platform.registry.OpenKey(root, keyPath, RegistryAccess::kRead, view);
    if (!key) continue;

    InstalledProgram program;
    program.displayName = ReadText(*key, "DisplayName");
    program.displayVersion = ReadText(*key, "DisplayVersion");
    program.installLocation = ReadText(*key, "InstallLocation");
    program.uninstallString = ReadText(*key, "UninstallString");
    program.publisher = ReadText(*key, "Publisher");
    program.keyPath = keyPath;
    program.root = root;
    program.view = view;

    const std::string tag = context.state.definitions.MatchTag(program.displayName);
    program.status = tag.empty() ? std::string("Ok") : "ADW." + tag;

    if (!program.displayName.empty()) context.state.programList.Add(std::move(program));
  }
}

}  // namespace veltrane
