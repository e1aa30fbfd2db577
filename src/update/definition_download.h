// The download of fresh tag files at every start: "/maltag.dat" and
// "/maltagEx.dat" from the maker's web server, each fetched as text on its
// own worker thread. When one arrives (on the user-interface thread, maybe
// between two items of a running scan) it replaces its list and is saved to
// its file in the settings folder, sorted, each line once, lines ended by
// CR LF. A failed download changes nothing and shows nothing. A body that
// holds a NUL byte (not a text file) or is larger than kMaxDefinitionBytes
// is not taken either.
#pragma once

#include <cstdint>
#include <string>

#include "definitions/definitions.h"
#include "platform/file_system.h"
#include "platform/http.h"
#include "platform/http_get.h"
#include "platform/ui_dispatcher.h"

namespace veltrane {

inline constexpr size_t kMaxDefinitionBytes = size_t{16} * 1024 * 1024;

enum class DefinitionDownloadState {
  kNotStarted,
  kRunning,
  kReplaced,  // the list was replaced and its file saved
  kNotSaved,  // the list was replaced, but its file could not be written
  kRejected,  // the body was not a tag list (NUL byte, too large): nothing changed
  kFailed,    // the transfer failed: nothing changed
};

class DefinitionDownload {
 public:
  // serverHost: the maker's web server (MakerServerHost()).
  DefinitionDownload(HttpService& http, UiDispatcher& dispatcher, FileSystem& files, Definitions& definitions,
                     const std::string& serverHost);
  DefinitionDownload(const DefinitionDownload&) = delete;
  DefinitionDownload& operator=(const DefinitionDownload&) = delete;

  // Starts the text transfer of getMalTag, then that of getMalTagEx; the
  // lists are saved into settingsFolder (ending with a backslash).
  void Start(const std::string& settingsFolder);
  // Asks both transfers to stop (they end as failed).
  void Cancel();

  // Both transfers have completed (or were never started).
  bool Finished() const { return !getMalTag_.IsRunning() && !getMalTagEx_.IsRunning(); }
  DefinitionDownloadState TagsState() const { return tagsState_; }
  DefinitionDownloadState ExclusionsState() const { return exclusionsState_; }

  // Takes a downloaded text: false (nothing changed) when it is no tag list.
  static bool IsTagListText(const std::string& text);

 private:
  void GetMalTagDoneString(const std::string& text);
  void GetMalTagExDoneString(const std::string& text);

  FileSystem& files_;
  Definitions& definitions_;
  std::string settingsFolder_;
  HttpGet getMalTag_;
  HttpGet getMalTagEx_;
  DefinitionDownloadState tagsState_ = DefinitionDownloadState::kNotStarted;
  DefinitionDownloadState exclusionsState_ = DefinitionDownloadState::kNotStarted;
};

// "replaced", "replaced, but not saved", "kept: not a tag list",
// "kept: download failed", "running", "not started".
const char* DescribeDefinitionDownloadState(DefinitionDownloadState state);

}  // namespace veltrane
