#include "cli/console_app.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/pages/addons_page.h"
#include "app/pages/programs_page.h"
#include "app/pages/startup_page.h"
#include "app/pages/task_manager_page.h"
#include "app/scan_run.h"
#include "app/startup.h"
#include "base/text.h"
#include "cli/console_restore.h"
#include "cli/console_shell.h"
#include "cli/console_view.h"
#include "engine/app_context.h"
#include "engine/constants.h"
#include "engine/engine_state.h"
#include "update/definition_download.h"
#include "removal/program_uninstall.h"
#include "tools/startup_entries.h"

namespace veltrane {
namespace {

// The page columns: "Objects", "Publisher", "Version", "Status" and
// "Objects", "Host", "Date", "Status".
constexpr int kPageColumns = 4;

std::string WithLineFeeds(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') continue;
      result += '\n';
    } else {
      result += text[i];
    }
  }
  if (!result.empty() && result.back() != '\n') result += '\n';
  return result;
}

class ConsoleRun {
 public:
  explicit ConsoleRun(ConsoleEnvironment& environment)
      : env_(environment),
        shell_(environment.platform.shell, environment.out),
        platform_{environment.platform.registry, environment.platform.files, environment.platform.system,
                  environment.platform.clock, shell_, environment.platform.processes},
        view_(environment.out, environment.interrupted, environment.milliseconds),
        state_(CreateEngineState()),
        context_{platform_, view_.view, *state_} {
    view_.scanButton.SetCaption("Scan");
    view_.uninstallButton.SetCaption("Uninstall");
    view_.pump.SetInterruptHandler([this] { OnInterrupt(); });
  }

  int Run(const CommandLine& commandLine) {
    const bool online = !commandLine.offline && env_.http != nullptr && env_.dispatcher != nullptr;
    if (commandLine.command == ConsoleCommand::kUpdate) {
      if (!online) {
        env_.out.Err("No network for the definition download.\n");
        return kExitError;
      }
      StartUpOnline();
      return PrintDownloadStates(/*toOut=*/true) ? kExitClean : kExitError;
    }
    // The scan and the clean want fresh definitions; the list pages don't.
    const bool scans = commandLine.command == ConsoleCommand::kScan || commandLine.command == ConsoleCommand::kClean;
    if (online && scans ? !StartUpOnline() : !StartUp()) return kExitError;
    // The page actions' questions: answered by --yes, or asked here. The
    // scan's removal offer is answered by the command itself (scan: No,
    // clean: Yes).
    const bool pageAction = commandLine.command == ConsoleCommand::kEndTask ||
                            commandLine.command == ConsoleCommand::kDeleteStartup ||
                            commandLine.command == ConsoleCommand::kUninstall;
    if (pageAction && commandLine.yes) {
      view_.messageBox.SetQuestionAnswer(MessageBoxAnswer::kYes);
    } else if (pageAction && env_.readLine) {
      view_.messageBox.AskOnConsole(env_.readLine);
    }
    switch (commandLine.command) {
      case ConsoleCommand::kScan: return Scan(MessageBoxAnswer::kNo);
      case ConsoleCommand::kClean: return Scan(MessageBoxAnswer::kYes);
      case ConsoleCommand::kPrograms:
        RefreshPrograms(context_);
        return PrintPage(view_.programsList, view_.programsTitleLabel);
      case ConsoleCommand::kAddons:
        RefreshAddons(context_);
        return PrintPage(view_.addonsList, view_.addonsTitleLabel);
      case ConsoleCommand::kUpdate:
      case ConsoleCommand::kRestore:  // handled before start-up
        break;
      case ConsoleCommand::kTasks:
        RefreshTaskPage(context_);
        return PrintToolPage(view_.taskList, view_.taskCountLabel, [this](int row) {
          return IsRecentTaskRow(context_, row);
        });
      case ConsoleCommand::kStartup:
        RefreshStartupPage(context_);
        return PrintToolPage(view_.startupList, view_.startupCountLabel, [this](int row) {
          return IsRecentStartupRow(context_, row);
        });
      case ConsoleCommand::kEndTask: return EndTask(commandLine.argument);
      case ConsoleCommand::kDeleteStartup: return DeleteStartup(std::stoi(commandLine.argument));
      case ConsoleCommand::kUninstall: return Uninstall(commandLine.argument, commandLine.force);
      case ConsoleCommand::kHelp: break;
    }
    env_.out.Out(UsageText());
    return kExitClean;
  }

 private:
  // The window program's start-up as far as it concerns the console: the
  // engine's creation loads the definitions. Its error box is shown as the
  // window program shows it, and ends the command: a scan without
  // definitions would report a clean system.
  bool StartUp() {
    Result<std::string> started = StartEngine(platform_, *state_);
    if (!started) {
      ShowErrorBox(view_.messageBox, started.error());
      return false;
    }
    return true;
  }

  // The start-up with the definition downloads, waited for (up to
  // kDefinitionWaitMilliseconds; then they are cancelled and the command
  // goes on with the lists it has). True when the command has definitions:
  // loaded from disk, or both lists downloaded after a failed load.
  bool StartUpOnline() {
    downloads_ = std::make_unique<DefinitionDownload>(*env_.http, *env_.dispatcher, platform_.files,
                                                      state_->definitions, env_.serverHost);
    const bool loaded = CreateEngine(platform_, *state_, view_.messageBox, *downloads_);
    const int64_t deadline = env_.milliseconds() + kDefinitionWaitMilliseconds;
    while (!downloads_->Finished()) {
      const int64_t left = deadline - env_.milliseconds();
      if (left <= 0 || env_.interrupted.load()) {
        downloads_->Cancel();
        break;
      }
      env_.dispatcher->WaitAndProcess(static_cast<int>(std::min<int64_t>(left, 250)));
    }
    if (loaded) return true;
    return downloads_->TagsState() == DefinitionDownloadState::kReplaced &&
           downloads_->ExclusionsState() == DefinitionDownloadState::kReplaced;
  }

  // One line per list: "maltag.dat: replaced". True when both were
  // replaced. The update command prints them to standard output, the
  // others to standard error.
  bool PrintDownloadStates(bool toOut) {
    const std::string text = std::string("maltag.dat: ") + DescribeDefinitionDownloadState(downloads_->TagsState()) +
                             "\nmaltagEx.dat: " +
                             DescribeDefinitionDownloadState(downloads_->ExclusionsState()) + "\n";
    if (toOut) {
      env_.out.Out(text);
    } else {
      env_.out.Err(text);
    }
    return downloads_->TagsState() == DefinitionDownloadState::kReplaced &&
           downloads_->ExclusionsState() == DefinitionDownloadState::kReplaced;
  }

  // Ctrl+C during a scan or the clean it started is the Abort button with
  // the question answered Yes; elsewhere it stops what polls the abort flag
  // and fails the command.
  void OnInterrupt() {
    if (state_->scanRunning) {
      view_.messageBox.AnswerNextQuestion(MessageBoxAnswer::kYes);
      (void)ScanButtonClick(context_);
    } else {
      interruptedOutsideScan_ = true;
      state_->abortRequested = true;
    }
  }

  int Scan(MessageBoxAnswer removalAnswer) {
    if (downloads_) (void)PrintDownloadStates(/*toOut=*/false);
    view_.messageBox.SetQuestionAnswer(removalAnswer);
    const ScanResult result = ScanButtonClick(context_);
    if (!result.ok()) {
      ShowErrorBox(view_.messageBox, result.error());
      return kExitError;
    }
    if (!PrintLog(result.logPath)) return kExitError;
    if (interruptedOutsideScan_) return kExitError;
    if (result.found < 1) return result.aborted ? kExitError : kExitClean;
    if (!result.clean) return kExitFound;
    return result.clean->failed == 0 && result.clean->notReached == 0 ? kExitClean : kExitFound;
  }

  // The log the run saved and "opened", to standard output.
  bool PrintLog(const std::string& path) {
    if (path.empty()) {
      env_.out.Err("The log was not saved.\n");
      return false;
    }
    const std::optional<std::string> bytes = platform_.files.ReadFile(path);
    if (!bytes) {
      env_.out.Err("Cannot read the log \"" + path + "\".\n");
      return false;
    }
    env_.out.Out(WithLineFeeds(BytesToUtf8(*bytes)));
    return true;
  }

  int PrintPage(ConsoleListView& list, ConsoleLabel& title) {
    env_.out.Out(list.RowsAsText(kPageColumns) + title.Text() + "\n");
    return interruptedOutsideScan_ ? kExitError : kExitClean;
  }

  // A tool page: caption, date, and "new" on the rows to mark as recent;
  // then the count caption.
  int PrintToolPage(ConsoleListView& list, ConsoleLabel& title, const std::function<bool(int)>& isRecent) {
    std::string text;
    for (int row = 0; row < list.RowCount(); ++row) {
      text += CellText(list.Caption(row)) + "\t" + CellText(list.SubItem(row, 1)) + "\t" +
              (isRecent(row) ? "new" : "") + "\n";
    }
    env_.out.Out(text + title.Text() + "\n");
    return interruptedOutsideScan_ ? kExitError : kExitClean;
  }

  // The task manager's End Task on the row of PATH (as tasks lists it).
  int EndTask(const std::string& path) {
    RefreshTaskPage(context_);
    const int row = FindRow(view_.taskList, path);
    if (row < 0) {
      env_.out.Err("No running program \"" + path + "\".\n");
      return kExitError;
    }
    view_.taskList.SetChecked(row, true);
    EndTaskClick(context_);
    if (view_.messageBox.History().empty() || view_.messageBox.History().back().answer != MessageBoxAnswer::kYes) {
      return kExitFound;  // declined
    }
    const bool ended = FindRow(view_.taskList, path) < 0;
    const std::string status = view_.statusBar.Text();
    env_.out.Out((status != kApplicationTitle ? status : std::string(ended ? "Ended" : "Still running") + ": \"" +
                                                               path + "\".") + "\n");
    return ended ? kExitClean : kExitFound;
  }

  // The startup page's Delete Values on one row (1 for the first).
  int DeleteStartup(int rowNumber) {
    RefreshStartupPage(context_);
    const int row = rowNumber - 1;
    if (row >= view_.startupList.RowCount()) {
      env_.out.Err("There is no startup row " + std::to_string(rowNumber) + " (the list has " +
                   std::to_string(view_.startupList.RowCount()) + ").\n");
      return kExitError;
    }
    const StartupEntry entry = state_->currentStartup.entries[static_cast<size_t>(row)];
    const std::string where = std::string(RootName(entry.root)) + "\\" + entry.keyPath;
    const std::string value = entry.valueName.empty() ? "(Default)" : entry.valueName;
    if (view_.messageBox.Show("Do you wish to delete the startup value \"" + value + "\" of " + where + "?",
                              kApplicationTitle, MessageBoxButtons::kYesNo,
                              MessageBoxIcon::kQuestion) != MessageBoxAnswer::kYes) {
      return kExitFound;
    }
    view_.startupList.SetChecked(row, true);
    DeleteValuesClick(context_);
    if (view_.statusBar.Text() != kApplicationTitle) env_.out.Out(view_.statusBar.Text() + "\n");
    for (const StartupEntry& left : state_->currentStartup.entries) {
      if (left.root == entry.root && EqualsIgnoreCase(left.keyPath, entry.keyPath) &&
          EqualsIgnoreCase(left.valueName, entry.valueName)) {
        return kExitFound;
      }
    }
    return kExitClean;
  }

  // The programs page's Uninstall or Force Uninstall on the row of NAME.
  int Uninstall(const std::string& name, bool force) {
    RefreshPrograms(context_);
    const int row = FindRow(view_.programsList, name);
    if (row < 0) {
      env_.out.Err("No installed program \"" + name + "\".\n");
      return kExitError;
    }
    view_.programsList.Select(row);
    if (!force) {
      const InstalledProgram& program = state_->programList[row];
      if (!UninstallProgram(context_.platform.processes, program)) {
        env_.out.Err("The uninstaller of \"" + name + "\" could not be started: \"" + program.uninstallString +
                     "\".\n");
        return kExitFound;
      }
      env_.out.Out("Started the uninstaller of \"" + name + "\".\n");
      return kExitClean;
    }
    const std::string statusBefore = view_.statusBar.Text();
    ForceUninstallClick(context_);
    if (view_.messageBox.History().empty() || view_.messageBox.History().back().answer != MessageBoxAnswer::kYes) {
      return kExitFound;  // declined
    }
    const std::string status = view_.statusBar.Text();
    if (status == statusBefore) {
      env_.out.Out("Nothing removed: \"" + name + "\" has no install location.\n");
      return kExitFound;
    }
    env_.out.Out(status + "\n");
    return status == "Done.." ? kExitClean : kExitFound;
  }

  static int FindRow(ListViewPort& list, std::string_view caption) {
    for (int row = 0; row < list.RowCount(); ++row) {
      if (EqualsIgnoreCase(list.Caption(row), caption)) return row;
    }
    return -1;
  }

  // Tabs and line breaks inside a cell become blanks.
  static std::string CellText(std::string text) {
    for (char& c : text) {
      if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    }
    return text;
  }

  ConsoleEnvironment& env_;
  ConsoleShell shell_;
  Platform platform_;
  ConsoleView view_;
  std::unique_ptr<EngineState> state_;
  AppContext context_;
  std::unique_ptr<DefinitionDownload> downloads_;
  bool interruptedOutsideScan_ = false;
};

}  // namespace

int RunConsoleCommand(const CommandLine& commandLine, ConsoleEnvironment& environment) {
  if (commandLine.command == ConsoleCommand::kHelp) {
    environment.out.Out(UsageText());
    return kExitClean;
  }
  if (commandLine.command == ConsoleCommand::kRestore) {
    return RunRestoreCommand(commandLine.restoreTarget, environment.platform, environment.out);
  }
  ConsoleRun run(environment);
  return run.Run(commandLine);
}

}  // namespace veltrane
