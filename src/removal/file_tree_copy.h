// Copies of files and folder trees through the file-system seam, for the
// backups of a clean and their restore.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace veltrane {

// Creates the folder and every missing level above it; true when it exists
// afterwards.
bool CreateFolderPath(FileSystem& files, std::string_view folder);

// Copies the folder `from` with everything in it to `to` (created). Reparse
// points are not followed (they are left out). False at the first file or
// folder that cannot be read or written.
bool CopyFolderTree(FileSystem& files, std::string_view from, std::string_view to);

// The last part of a path ("b" of "C:\a\b" and of "C:\a\b\").
std::string PathLeafName(std::string_view path);

}  // namespace veltrane
