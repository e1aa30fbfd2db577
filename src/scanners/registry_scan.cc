#include "scanners/registry_scan.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/finding_codec.h"
#include "engine/scan_log.h"

namespace veltrane {
namespace {

class RegistryWalk {
 public:
  RegistryWalk(AppContext& context, RegistryRoot root, RegistryView view)
      : context_(context), state_(context.state), view_(context.view), root_(root),
        registryView_(view) {}

  // cleanLength: the length of the parent's path, which the definitions of
  // generation cleanGeneration found not excluded (npos for the tree's own
  // key): only what follows it is new. A download that replaced a list
  // since (while the walk let window messages run) makes that finding void,
  // and the whole path is checked again.
  void Walk(const std::string& path, size_t cleanLength = std::string::npos, uint64_t cleanGeneration = 0) {
    statusText_.assign("Checking Registry ").append(path);
    view_.sb1.SetText(statusText_);
    std::unique_ptr<RegistryKey> key =
        context_.platform.registry.OpenKey(root_, path, RegistryAccess::kRead, registryView_);
    if (!key) return;
    // Both lists are taken before anything is examined; each value comes
    // with its type and text, read in the same call as its name.
    const std::vector<std::string> subkeys = key->SubkeyNames();
    const std::vector<RegistryValueEntry> values = key->EnumerateValues();
    const Definitions& definitions = state_.definitions;
    const uint64_t generation = definitions.Generation();
    if (cleanLength == std::string::npos || cleanGeneration != generation
            ? definitions.IsExcluded(path)
            : definitions.IsExcludedAfterClean(path, cleanLength)) {
      return;
    }

    for (const RegistryValueEntry& value : values) {
      if (state_.abortRequested) break;
      CountChecked();
      view_.pump.ProcessPendingMessages();
      if (value.type != RegistryValueType::kString && value.type != RegistryValueType::kExpandString) continue;
      const TagMatchRecord nameHit = state_.definitions.MatchTagWithExtension(value.name);
      if (!nameHit.empty()) {
        Record(FindingKind::kRegistryValue, nameHit.tag, path, value.name, {});
      }
      const TagMatchRecord dataHit = state_.definitions.MatchTagWithExtension(value.text);
      if (!dataHit.empty()) {
        Record(FindingKind::kRegistryData, dataHit.tag, path, value.name, value.text);
      }
    }

    for (const std::string& subkey : subkeys) {
      if (state_.abortRequested) break;
      view_.pump.ProcessPendingMessages();
      CountChecked();
      const std::string subkeyPath = path.empty() ? subkey : path + "\\" + subkey;
      const TagMatchRecord hit = state_.definitions.MatchTagWithExtension(subkey);
      if (!hit.empty()) {
        Record(FindingKind::kRegistryKey, hit.tag, subkeyPath, {}, {});
      }
      Walk(subkeyPath, path.size(), generation);
    }
  }

 private:
  void CountChecked() {
    ++state_.checkedCount;
    view_.label2.SetText(std::to_string(state_.checkedCount));
  }

  // keyPath: the key holding the value, or the key found (kRegistryKey).
  void Record(FindingKind kind, const std::string& tag, const std::string& keyPath, std::string_view valueName,
              std::string_view valueData) {
    ++state_.foundCount;
    view_.label6.SetText(std::to_string(state_.foundCount));
    Finding finding;
    finding.kind = kind;
    finding.row = view_.list1.RowCount();
    finding.caption = "PUP." + tag;
    finding.tag = tag;
    finding.root = root_;
    finding.view = registryView_;
    finding.keyPath = keyPath;
    finding.valueName = valueName;
    finding.valueData = valueData;
    state_.scanLog.Add(LogTime(context_.platform) + FindingLogText(finding));
    view_.list1.BeginUpdate();
    view_.list1.AddRow(finding.caption);
    view_.list1.SetSubItem(finding.row, 1, FindingLocation(finding));
    view_.list1.SetChecked(finding.row, true);
    view_.list1.EndUpdate();
    state_.foundList.Add(std::move(finding));
  }

  AppContext& context_;
  EngineState& state_;
  MainView& view_;
  RegistryRoot root_;
  RegistryView registryView_;
  std::string statusText_;  // one buffer for the status line of every key
};

}  // namespace

void ScanRegistryTree(AppContext& context, RegistryRoot root, std::string_view path,
                      RegistryView view) {
  RegistryWalk(context, root, view).Walk(std::string(path));
}

}  // namespace veltrane
