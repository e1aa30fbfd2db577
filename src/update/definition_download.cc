/*
 * Fetches the tag list and the exclusion list from the maker's server, each through its own
 * HttpGet, and swaps each into definitions_ when its body arrives. Start launches both transfers,
 * and the done and error callbacks set tagsState_ and exclusionsState_ independently. A body must
 * pass IsTagListText before it replaces a list and is written into the settings folder.
 */
#include "update/definition_download.h"

#include <vector>

#include "base/text.h"
#include "update/maker_server.h"

namespace veltrane {

DefinitionDownload::DefinitionDownload(HttpService& http, UiDispatcher& dispatcher, FileSystem& files,
                                       Definitions& definitions, const std::string& serverHost)
    : files_(files),
      definitions_(definitions),
      getMalTag_(http, dispatcher, files),
      getMalTagEx_(http, dispatcher, files) {
  getMalTag_.url = MakerUrl(serverHost, "/maltag.dat");
  getMalTagEx_.url = MakerUrl(serverHost, "/maltagEx.dat");
  // Each transfer reports only to its own state field, so one list can be replaced while the other
  // fails.
  getMalTag_.onDoneString = [this](const std::string& text) { GetMalTagDoneString(text); };
  getMalTagEx_.onDoneString = [this](const std::string& text) { GetMalTagExDoneString(text); };
  getMalTag_.onError = [this] { tagsState_ = DefinitionDownloadState::kFailed; };
  getMalTagEx_.onError = [this] { exclusionsState_ = DefinitionDownloadState::kFailed; };
}

void DefinitionDownload::Start(const std::string& settingsFolder) {
  // The folder is stored even while a transfer is running, and that transfer then saves into the
  // new folder. A running transfer is not restarted.
  settingsFolder_ = settingsFolder;
  if (!getMalTag_.IsRunning()) {
    tagsState_ = DefinitionDownloadState::kRunning;
    getMalTag_.GetString();
  }
  if (!getMalTagEx_.IsRunning()) {
    exclusionsState_ = DefinitionDownloadState::kRunning;
    getMalTagEx_.GetString();
  }
}

void DefinitionDownload::Cancel() {
  getMalTag_.CancelTransfer();
  getMalTagEx_.CancelTransfer();
}

bool DefinitionDownload::IsTagListText(const std::string& text) {
  // Only the size and NUL bytes are checked: a body of exactly 16 MiB with no NUL passes, and one
  // byte more does not.
  return text.size() <= kMaxDefinitionBytes && text.find('\0') == std::string::npos;
}

void DefinitionDownload::GetMalTagDoneString(const std::string& text) {
  if (!IsTagListText(text)) {
    tagsState_ = DefinitionDownloadState::kRejected;
    return;
  }
  // The list is replaced before saving, so a failed write leaves the new list in memory with
  // kNotSaved. The file receives the list's own text, not the raw body.
  definitions_.ReplaceTags(SplitLines(BytesToUtf8(text)));
  tagsState_ = files_.WriteFile(settingsFolder_ + "maltag.dat", definitions_.Tags().Text())
                   ? DefinitionDownloadState::kReplaced
                   : DefinitionDownloadState::kNotSaved;
}

void DefinitionDownload::GetMalTagExDoneString(const std::string& text) {
  if (!IsTagListText(text)) {
    exclusionsState_ = DefinitionDownloadState::kRejected;
    return;
  }
  definitions_.ReplaceExclusions(SplitLines(BytesToUtf8(text)));
  exclusionsState_ = files_.WriteFile(settingsFolder_ + "maltagEx.dat", definitions_.Exclusions().Text())
                         ? DefinitionDownloadState::kReplaced
                         : DefinitionDownloadState::kNotSaved;
}

const char* DescribeDefinitionDownloadState(DefinitionDownloadState state) {
  switch (state) {
    case DefinitionDownloadState::kNotStarted: return "not started";
    case DefinitionDownloadState::kRunning: return "running";
    case DefinitionDownloadState::kReplaced: return "replaced";
    case DefinitionDownloadState::kNotSaved: return "replaced, but not saved";
    case DefinitionDownloadState::kRejected: return "kept: not a tag list";
    case DefinitionDownloadState::kFailed: return "kept: download failed";
  }
  return "";
}

}  // namespace veltrane
