/*
 * Prints each message box to standard error as its caption, text and answer, and records it in the
 * history. A Yes/No box takes any pending one-shot answer first. Without one, it takes the user's
 * typed reply when a line reader is set, or else the fixed question answer. Every other kind of
 * box answers OK.
 */
#include "cli/console_message_box.h"

#include "base/text.h"

namespace veltrane {
namespace {

const char* AnswerText(MessageBoxAnswer answer) {
  switch (answer) {
    case MessageBoxAnswer::kOk: return "OK";
    case MessageBoxAnswer::kYes: return "Yes";
    case MessageBoxAnswer::kNo: return "No";
  }
  return "";
}

}  // namespace

MessageBoxAnswer ConsoleMessageBox::Show(std::string_view text, std::string_view caption,
                                         MessageBoxButtons buttons, MessageBoxIcon icon) {
  MessageBoxAnswer answer = MessageBoxAnswer::kOk;
  if (buttons == MessageBoxButtons::kYesNo) {
    // A pending one-shot answer beats both the fixed answer and the console question. The reader
    // is asked only when no one-shot answer is set.
    answer = nextAnswer_.value_or(questionAnswer_);
    if (!nextAnswer_ && readLine_) {
      out_.Err(std::string(caption) + ": " + std::string(text) + " [y/N] ");
      const std::optional<std::string> line = readLine_();
      // End of input gives an empty reply, which counts as No.
      const std::string reply = line ? ToLower(*line) : std::string();
      answer = reply == "y" || reply == "yes" ? MessageBoxAnswer::kYes : MessageBoxAnswer::kNo;
    }
    // Cleared after every Yes/No box, so a one-shot answer covers exactly one question.
    nextAnswer_.reset();
  }
  out_.Err(std::string(caption) + ": " + std::string(text) + " [" + AnswerText(answer) + "]\n");
  history_.push_back(Shown{std::string(text), std::string(caption), icon, answer});
  return answer;
}

bool ConsoleMessageBox::WasShown(std::string_view text) const {
  for (const Shown& shown : history_) {
    if (shown.text == text) return true;
  }
  return false;
}

}  // namespace veltrane
