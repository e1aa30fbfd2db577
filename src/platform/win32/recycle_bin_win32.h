// Moving files and folders to the Recycle Bin without any dialog, and never
// deleting one for good: an item the Recycle Bin cannot take stays in place.
#pragma once

#include <string>
#include <vector>

#include "platform/platform_error.h"

namespace veltrane {

// Recycles the items (full paths, all of them existing) in one shell
// operation. Prefers IFileOperation, whose progress sink refuses every
// delete that would not go to the Recycle Bin; where the shell has none
// (older systems, Wine), SHFileOperationW with FOF_ALLOWUNDO on the given
// path or "*.*" pattern, and only on a drive whose Recycle Bin answers.
// Afterwards every item must be gone; kNone only then.
PlatformError RecycleItems(const std::vector<std::wstring>& items, const std::wstring& shellFrom);

}  // namespace veltrane
