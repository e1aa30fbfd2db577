// The version check shortly after start and the self-update: the version
// file "/updr2/infoT.txt" names the current version (line 2) and brings news
// for the home page (line 3 on). When the current version differs from this
// build's, the user is asked whether to update; on Yes the setup is
// downloaded as "VeltraneSetup.exe" into the settings folder and started
// (and the program closed) only when its Authenticode signature verifies and
// names the maker as signer. Otherwise it is deleted and the user told.
// Everything runs on the user-interface thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_signature.h"
#include "platform/file_system.h"
#include "platform/http.h"
#include "platform/http_get.h"
#include "platform/progress_bar.h"
#include "platform/shell.h"
#include "platform/ui.h"
#include "platform/ui_dispatcher.h"

namespace veltrane {

// The controls of the home page that the check touches.
struct UpdateView {
  LabelPort& versionLabel;               // Label15: the current version (design caption "1.0.2014")
  VisibilityPort& versionLabelVisibility;  // Label15 shown or hidden
  LabelPort& versionNotesMemo;           // Memo2: the news text
  VisibilityPort& latestScanLabelVisibility;  // Label17: "Latest Scan: " stamp
  ProgressBarPort& updateProgressBar;    // ub2
  MessageBoxPort& messageBox;
};

struct UpdateServices {
  HttpService& http;
  UiDispatcher& dispatcher;
  FileSystem& files;
  Shell& shell;
  CodeSignature& signature;
};

inline constexpr const char* kUpdateQuestion = "New program version is available, do you wish to update now?";
inline constexpr const char* kUpdateNotVerified =
    "The downloaded update could not be verified as coming from its maker, so it was not started and has been "
    "deleted.";
inline constexpr const char* kSetupFileName = "VeltraneSetup.exe";
// One second after the main window is made.
inline constexpr int kVersionCheckDelayMilliseconds = 1000;

// The current version is this build's only when the texts are equal: letter
// case and every character count.
bool IsBuildVersion(std::string_view currentVersion, std::string_view buildVersion);

class VersionCheck {
 public:
  // settingsFolder ends with a backslash; closeMainWindow ends the program.
  VersionCheck(const UpdateServices& services, UpdateView& view, const std::string& serverHost,
               const std::string& signerName, const std::string& settingsFolder,
               std::function<void()> closeMainWindow);
  VersionCheck(const VersionCheck&) = delete;
  VersionCheck& operator=(const VersionCheck&) = delete;

  // The one-shot timer Timer2, set when the main window is made.
  void ScheduleAtStart();
  // The timer's tick: starts the check (once per run).
  void Timer2Timer();

  bool IsRunning() const { return get1_.IsRunning() || get2_.IsRunning(); }

 private:
  void Get1Progress(int64_t totalSize, int64_t bytesRead);
  void Get1DoneString(const std::string& text);
  void Get1Error();
  void Get2Progress(int64_t totalSize, int64_t bytesRead);
  void Get2DoneFile(const std::string& fileName, int64_t fileSize);
  void Get2Error();

  UpdateServices services_;
  UpdateView& view_;
  std::string signerName_;
  std::string settingsFolder_;
  std::function<void()> closeMainWindow_;
  bool timerEnabled_ = true;
  HttpGet get1_;  // the version file
  HttpGet get2_;  // the setup
};

}  // namespace veltrane
