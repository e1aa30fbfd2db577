// The console front-end's command line: one command and its options.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"

namespace veltrane {

enum class ConsoleCommand {
  kScan,
  kClean,
  kPrograms,
  kAddons,
  kUpdate,
  kRestore,        // restore [latest|FILE]
  kTasks,
  kStartup,
  kEndTask,        // end-task PATH
  kDeleteStartup,  // delete-startup ROW
  kUninstall,      // uninstall NAME [--force]
  kHelp,
};

struct CommandLine {
  ConsoleCommand command = ConsoleCommand::kHelp;
  bool offline = false;  // skip the definition downloads (not with kUpdate)
  std::string restoreTarget = {};  // restore: "latest", a backup's name or path; "" lists them
  bool yes = false;      // answer the command's questions Yes instead of asking
  bool force = false;    // uninstall: the forced uninstall
  std::string argument = {};  // end-task's PATH, delete-startup's ROW, uninstall's NAME
};

// args: the arguments after the program name. Options may stand anywhere;
// exactly one command is needed (none, or "--help", gives kHelp), with its
// one argument for end-task, delete-startup and uninstall.
Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args);

// The usage text, ended by a line break.
std::string UsageText();

}  // namespace veltrane
