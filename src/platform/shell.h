// Shell services: opening documents, reading shortcuts, the Recycle Bin.
// Failure contract: nothing throws; failures are false or "".
#pragma once

#include <string>
#include <string_view>

#include "platform/platform_error.h"

namespace veltrane {

class Shell {
 public:
  virtual ~Shell() = default;
  // ShellExecute with the verb "open", window shown normally.
  virtual bool OpenDocument(std::string_view path) = 0;
  // The target path of a shell link (IShellLinkW::GetPath, SLGP_UNCPRIORITY,
  // no Resolve), or "" when the file cannot be read as a shortcut.
  virtual std::string ResolveShortcut(std::string_view linkPath) = 0;
  // Moves a file or folder (or the matches of a "*.*" pattern) to the
  // Recycle Bin silently, with undo (SHFileOperation FO_DELETE, 0x654).
  virtual bool RecycleToBin(std::string_view pathOrPattern) = 0;
  // The same move, saying why it failed. Only full paths below a drive root
  // are taken ("C:\x" or "C:\x\*.*"). kNone when everything named went to
  // the Recycle Bin (an empty folder's "*.*" too); kNotFound when nothing is
  // there (the file or folder, or the pattern's folder); kAccessDenied when
  // refused; kOther for anything else, also when the Recycle Bin cannot take
  // an item (too large, a drive without a bin): such an item is left in
  // place, never deleted for good.
  virtual PlatformError TryRecycle(std::string_view pathOrPattern) = 0;
};

}  // namespace veltrane
