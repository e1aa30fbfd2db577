// veltrane-cli: the scan, the clean and the two list pages, from a console.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "cli/command_line.h"
#include "cli/console_app.h"
#include "cli/console_output.h"
#include "platform/win32/console_win32.h"
#include "platform/win32/http_win32.h"
#include "platform/win32/ui_dispatcher_win32.h"
#include "platform/win32/win32_platform.h"
#include "update/maker_server.h"

namespace {

class StandardStreams : public veltrane::ConsoleOutput {
 public:
  void Out(std::string_view text) override { veltrane::WriteConsoleText(veltrane::ConsoleStream::kOut, text); }
  void Err(std::string_view text) override { veltrane::WriteConsoleText(veltrane::ConsoleStream::kErr, text); }
};

// The answer to a question asked on the console.
std::optional<std::string> ReadConsoleLine() {
  std::string line;
  if (!std::getline(std::cin, line)) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

int64_t MonotonicMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main() {
  using namespace veltrane;
  std::atomic<bool> interrupted{false};
  InstallConsoleInterruptHandler(&interrupted);
  StandardStreams streams;

  const Result<CommandLine> commandLine = ParseCommandLine(ConsoleArguments());
  if (!commandLine) {
    streams.Err("veltrane-cli: " + commandLine.error() + "\n\n" + UsageText());
    return kExitError;
  }
  Win32Platform win32;
  Platform platform = win32.Get();
  HttpServiceWin32 http;  // keeps no state: a worker still in it at exit touches nothing of it
  // Never destroyed: a transfer that was cancelled may still post its
  // completion while the program ends.
  auto* dispatcher = new UiDispatcherWin32();
  ConsoleEnvironment environment{platform,   streams,    interrupted, MonotonicMilliseconds,
                                 &http,      dispatcher, MakerServerHost(), ReadConsoleLine};
  return RunConsoleCommand(*commandLine, environment);
}
