// The processes contract: cases that every Processes implementation must
// pass, run against the in-memory fake and the Win32 layer alike. Each case
// starts at most one helper program, which runs until it is ended, and ends
// it again.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/processes.h"

namespace veltrane {

struct ProcessesScratch {
  std::shared_ptr<Processes> processes;
  // A program file that runs until it is ended (full path, no spaces needed).
  std::string helperProgram;
  // A full path where no file exists.
  std::string missingProgram;
  std::function<void()> cleanup;  // may be empty
};

struct ProcessesContractFactory {
  std::string name;  // letters, digits and '_' only
  std::function<ProcessesScratch()> make;
};

inline void PrintTo(const ProcessesContractFactory& factory, std::ostream* out) { *out << factory.name; }

inline std::string ProcessesContractName(const ::testing::TestParamInfo<ProcessesContractFactory>& info) {
  return info.param.name;
}

class ProcessesContractTest : public ::testing::TestWithParam<ProcessesContractFactory> {
 protected:
  void SetUp() override;
  void TearDown() override;

  Processes& processes() { return *scratch_.processes; }
  // Starts the helper with an argument; 0 (and a failure) when it does not start.
  uint32_t StartHelper();

  ProcessesScratch scratch_;
  uint32_t started_ = 0;
};

}  // namespace veltrane
