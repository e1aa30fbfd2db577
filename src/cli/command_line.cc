/*
 * Parses the console arguments into one CommandLine. Each argument is matched in turn against the
 * options, a pending restore target or command argument, and finally the command names. The pass
 * remembers whether a command was seen and whether it still waits for its argument. Combinations
 * that are valid word by word but not together are rejected after the loop.
 */
#include "cli/command_line.h"

#include <optional>

namespace veltrane {
namespace {

// Names match exactly and case-sensitively; help has four spellings, and any other word gives
// nullopt, which the parser turns into an error.
std::optional<ConsoleCommand> CommandByName(const std::string& name) {
  if (name == "scan") return ConsoleCommand::kScan;
  if (name == "clean") return ConsoleCommand::kClean;
  if (name == "programs") return ConsoleCommand::kPrograms;
  if (name == "addons") return ConsoleCommand::kAddons;
  if (name == "update") return ConsoleCommand::kUpdate;
  if (name == "restore") return ConsoleCommand::kRestore;
  if (name == "tasks") return ConsoleCommand::kTasks;
  if (name == "startup") return ConsoleCommand::kStartup;
  if (name == "end-task") return ConsoleCommand::kEndTask;
  if (name == "delete-startup") return ConsoleCommand::kDeleteStartup;
  if (name == "uninstall") return ConsoleCommand::kUninstall;
  if (name == "help" || name == "--help" || name == "-h" || name == "/?") return ConsoleCommand::kHelp;
  return std::nullopt;
}

// The three commands whose next non-"--" argument becomes CommandLine::argument.
bool TakesArgument(ConsoleCommand command) {
  return command == ConsoleCommand::kEndTask || command == ConsoleCommand::kDeleteStartup ||
         command == ConsoleCommand::kUninstall;
}

}  // namespace

Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine result;
  bool haveCommand = false;
  bool needArgument = false;
  for (const std::string& arg : args) {
    if (arg == "--offline") {
      result.offline = true;
      continue;
    }
    // restore takes one argument: the backup.
    if (haveCommand && result.command == ConsoleCommand::kRestore && result.restoreTarget.empty() &&
        !arg.starts_with("-") && !CommandByName(arg)) {
      // Only the first plain word after restore is taken, and a command name never is: "restore
      // latest scan" takes "latest" and then fails on "scan" as a second command.
      result.restoreTarget = arg;
      continue;
    }
    if (arg == "--yes") {
      result.yes = true;
      continue;
    }
    if (arg == "--force") {
      result.force = true;
      continue;
    }
    // This test comes after --yes and --force, so "end-task --yes PATH" still takes PATH; a word
    // starting with a single "-", or a command name, is taken as the argument too.
    if (needArgument && !arg.starts_with("--")) {
      result.argument = arg;
      needArgument = false;
      continue;
    }
    const std::optional<ConsoleCommand> command = CommandByName(arg);
    if (!command) return Error{"unknown command or option \"" + arg + "\""};
    // Help ends parsing at once, keeping only --offline; arguments after it are not read, so "scan
    // help" shows help but "oops help" fails on "oops" first.
    if (*command == ConsoleCommand::kHelp) return CommandLine{ConsoleCommand::kHelp, result.offline, {}};
    if (haveCommand) return Error{"more than one command: \"" + arg + "\""};
    result.command = *command;
    haveCommand = true;
    needArgument = TakesArgument(*command);
  }
  // Reached when a command that needs an argument was the last word, e.g. "uninstall" alone.
  if (needArgument) return Error{"the command needs its argument"};
  // Checked after the loop, so --force may stand before or after uninstall.
  if (result.force && result.command != ConsoleCommand::kUninstall) return Error{"--force goes with uninstall only"};
  // The row must be all digits, at most 9 of them and at least 1; stoi runs only after the first
  // three tests pass, so it never sees a non-number or a value beyond int's range ("007" passes as
  // 7, "0" fails).
  if (result.command == ConsoleCommand::kDeleteStartup &&
      (result.argument.empty() || result.argument.find_first_not_of("0123456789") != std::string::npos ||
       result.argument.size() > 9 || std::stoi(result.argument) < 1)) {
    return Error{"delete-startup needs a row number (1 for the first row that startup lists)"};
  }
  // Also after the loop, so "--offline update" and "update --offline" both fail.
  if (result.command == ConsoleCommand::kUpdate && result.offline) {
    return Error{"\"update\" downloads the definitions; it can't run with \"--offline\""};
  }
  return result;
}

// Each line ends in "\n", so the text can be written to the console unchanged.
std::string UsageText() {
  return "Usage: veltrane-cli <command> [--offline] [--yes]\n"
         "\n"
         "Commands:\n"
         "  scan                  scan the computer and print the log; the removal offer is answered No\n"
         "  clean                 scan, answer Yes to the removal offer and print the log\n"
         "  programs              list the installed programs (tab-separated columns, then the count)\n"
         "  addons                list the browser add-ons (tab-separated columns, then the count)\n"
         "  tasks                 list the running programs: path, first seen, \"new\" when recent\n"
         "  startup               list the startup entries: file, date, \"new\" when recent\n"
         "  end-task PATH         end the running program PATH (as tasks lists it)\n"
         "  delete-startup ROW    delete the startup value of row ROW of startup (1 is the first)\n"
         "  uninstall NAME        start the uninstaller of the installed program NAME\n"
         "  uninstall NAME --force  remove NAME without its uninstaller\n"
         "  update                download fresh definitions (maltag.dat, maltagEx.dat) and print\n"
         "                        which lists were replaced\n"
         "  restore [latest|FILE] list the backups that cleans made, newest first; with \"latest\"\n"
         "                        or a backup's name, put its registry entries and files back\n"
         "                        (nothing that exists again is overwritten)\n"
         "\n"
         "Options:\n"
         "  --offline  don't download fresh definitions first; use the ones on disk\n"
         "             (without it scan and clean download them, waiting up to 30 s)\n"
         "  --yes      answer the command's questions Yes (otherwise they are asked here)\n"
         "\n"
         "Exit codes: scan 0 nothing found, 1 objects found; clean 0 all ticked objects\n"
         "cleaned, 1 some could not be; end-task, delete-startup and uninstall 0 done,\n"
         "1 not (or not wholly) done or declined; update 0 both lists replaced; restore 0\n"
         "all put back, 1 some not; 2 on an error (for update: a list not replaced) or an\n"
         "interrupted run.\n"
         "Ctrl+C aborts a running scan or clean (a second Ctrl+C ends the program).\n";
}

}  // namespace veltrane
