#include "engine/program_list.h"

#include <algorithm>
#include <utility>

#include "base/text.h"

namespace veltrane {

bool ProgramList::Add(InstalledProgram program) {
  auto it = std::lower_bound(programs_.begin(), programs_.end(), program.displayName,
                             [](const InstalledProgram& listed, const std::string& name) {
                               return CompareIgnoreCase(listed.displayName, name) < 0;
                             });
  if (it != programs_.end() && CompareIgnoreCase(it->displayName, program.displayName) == 0) return false;
  programs_.insert(it, std::move(program));
  return true;
}

}  // namespace veltrane
