/*
 * Runs the delayed version check and the optional self-update through two HttpGet transfers that
 * report back through callbacks. ScheduleAtStart posts Timer2Timer, which fetches the version file
 * with get1_. Get1DoneString shows the version and news and, after a Yes, starts get2_ to download
 * the setup. Get2DoneFile verifies the setup before opening it and closing the main window. The
 * Get1 and Get2 handlers move the progress bar and the version or latest-scan label in and out of
 * view.
 */
#include "update/version_check.h"

#include <utility>

#include "engine/constants.h"
#include "base/text.h"
#include "update/maker_server.h"

namespace veltrane {

bool IsBuildVersion(std::string_view currentVersion, std::string_view buildVersion) {
  return currentVersion == buildVersion;
}

VersionCheck::VersionCheck(const UpdateServices& services, UpdateView& view, const std::string& serverHost,
                           const std::string& signerName, const std::string& settingsFolder,
                           std::function<void()> closeMainWindow)
    : services_(services),
      view_(view),
      signerName_(signerName),
      settingsFolder_(settingsFolder),
      closeMainWindow_(std::move(closeMainWindow)),
      get1_(services.http, services.dispatcher, services.files),
      get2_(services.http, services.dispatcher, services.files) {
  get1_.url = MakerUrl(serverHost, "/updr2/infoT.txt");
  get1_.waitThread = true;
  get1_.onProgress = [this](int64_t total, int64_t read) { Get1Progress(total, read); };
  get1_.onDoneString = [this](const std::string& text) { Get1DoneString(text); };
  get1_.onError = [this] { Get1Error(); };
  get2_.url = MakerUrl(serverHost, "/updr2/ver/TessalySetup.exe");
  get2_.binaryData = true;
  get2_.onProgress = [this](int64_t total, int64_t read) { Get2Progress(total, read); };
  get2_.onDoneFile = [this](const std::string& name, int64_t size) { Get2DoneFile(name, size); };
  get2_.onError = [this] { Get2Error(); };
}

void VersionCheck::ScheduleAtStart() {
  services_.dispatcher.PostAfter(kVersionCheckDelayMilliseconds, [this] { Timer2Timer(); });
}

void VersionCheck::Timer2Timer() {
  // timerEnabled_ makes the check one-shot: any later tick or direct call returns at once.
  if (!timerEnabled_) return;
  timerEnabled_ = false;
  view_.updateProgressBar.SetMarquee(true);
  view_.updateProgressBar.SetVisible(true);
  view_.versionLabelVisibility.SetVisible(false);
  get1_.GetString();
}

void VersionCheck::Get1Progress(int64_t totalSize, int64_t bytesRead) {
  view_.updateProgressBar.SetVisible(true);
  // Progress means the size is known, so the marquee gives way to a real position.
  view_.updateProgressBar.SetMarquee(false);
  view_.updateProgressBar.SetMaximum(totalSize);
  view_.updateProgressBar.SetPosition(bytesRead);
}

void VersionCheck::Get1Error() {
  view_.updateProgressBar.SetMarquee(false);
  view_.updateProgressBar.SetVisible(false);
  view_.versionLabelVisibility.SetVisible(true);
}

void VersionCheck::Get1DoneString(const std::string& text) {
  std::vector<std::string> lines = SplitLines(BytesToUtf8(text));
  // Without a version line the check has failed.
  if (lines.size() < 2) {
    Get1Error();
    return;
  }
  // The first line is skipped. For the lines "x", "2.1", "a", "b", the version is "2.1" and the
  // news reads "a", CR LF, "b".
  const std::string currentVersion = lines[1];
  lines.erase(lines.begin(), lines.begin() + 2);
  view_.versionLabel.SetText(currentVersion);
  view_.updateProgressBar.SetMarquee(false);
  view_.updateProgressBar.SetVisible(false);
  view_.versionLabelVisibility.SetVisible(true);
  std::string notes;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) notes += "\r\n";
    notes += lines[i];
  }
  view_.versionNotesMemo.SetText(notes);

  // Any difference leads to the question, including an older server version or an extra space.
  if (IsBuildVersion(currentVersion, kProgramVersion)) return;
  if (view_.messageBox.Show(kUpdateQuestion, kApplicationTitle, MessageBoxButtons::kYesNo,
                            MessageBoxIcon::kQuestion) != MessageBoxAnswer::kYes) {
    return;
  }
  view_.updateProgressBar.SetVisible(true);
  view_.latestScanLabelVisibility.SetVisible(false);
  // The setup always lands under the same name in the settings folder, so each download writes to
  // that one path.
  get2_.fileName = settingsFolder_ + kSetupFileName;
  get2_.GetFile();
}

void VersionCheck::Get2Progress(int64_t totalSize, int64_t bytesRead) {
  view_.updateProgressBar.SetMaximum(totalSize);
  view_.updateProgressBar.SetPosition(bytesRead);
}

void VersionCheck::Get2Error() {
  view_.updateProgressBar.SetMarquee(false);
  view_.updateProgressBar.SetVisible(false);
  view_.latestScanLabelVisibility.SetVisible(true);
}

void VersionCheck::Get2DoneFile(const std::string& fileName, int64_t /*fileSize*/) {
  view_.updateProgressBar.SetVisible(false);
  view_.latestScanLabelVisibility.SetVisible(true);
  // The setup came over plain HTTP: only its signature says who made it.
  if (!services_.signature.IsSignedBy(fileName, signerName_)) {
    // A setup whose signature does not name signerName_ is deleted and never opened.
    services_.files.DeleteFile(fileName);
    view_.messageBox.Show(kUpdateNotVerified, kApplicationTitle, MessageBoxButtons::kOk, MessageBoxIcon::kWarning);
    return;
  }
  // The main window closes only when the shell reports that the setup was opened; otherwise the
  // program keeps running.
  if (services_.shell.OpenDocument(fileName)) closeMainWindow_();
}

}  // namespace veltrane
