/*
 * Adds counters to the in-memory controls so that tests can check how the logic used them. It
 * counts list rows added outside BeginUpdate/EndUpdate brackets and unmatched EndUpdate calls,
 * records label texts and every shown box, and counts message-pump calls.
 */
#include "platform/fake/ui_fake.h"

namespace veltrane {

// --- FakeListView ---

int FakeListView::AddRow(std::string_view caption) {
  if (updateDepth_ == 0) ++rowsAddedOutsideUpdate_;
  return MemoryListView::AddRow(caption);
}

void FakeListView::BeginUpdate() {
  ++updateDepth_;
  ++beginUpdates_;
}

void FakeListView::EndUpdate() {
  // An unmatched EndUpdate is counted and leaves the depth at 0 instead of going negative.
  if (updateDepth_ == 0) {
    ++unmatchedEndUpdates_;
    return;
  }
  --updateDepth_;
}

// --- FakeLabel ---

void FakeLabel::SetText(std::string_view text) {
  text_.assign(text);  // keeps its room, as a control keeps its text buffer
  if (keepHistory_) history_.push_back(text_);
}

// --- FakeMessageBox ---

MessageBoxAnswer FakeMessageBox::Show(std::string_view text, std::string_view caption, MessageBoxButtons buttons,
                                      MessageBoxIcon icon) {
  MessageBoxAnswer answer = MessageBoxAnswer::kOk;
  // Only Yes/No boxes use up a queued answer. An OK box leaves the queue as it is, so the queued
  // answers line up with the Yes/No boxes alone.
  if (buttons == MessageBoxButtons::kYesNo) {
    answer = defaultAnswer_;
    if (!answers_.empty()) {
      answer = answers_.front();
      answers_.pop_front();
    }
  }
  shown_.push_back(Shown{std::string(text), std::string(caption), buttons, icon, answer});
  // The hook gets the record already stored, so during the hook Boxes() includes this box.
  if (onShow_) onShow_(shown_.back());
  return answer;
}

std::vector<std::string> FakeMessageBox::Texts() const {
  std::vector<std::string> texts;
  for (const auto& box : shown_) texts.push_back(box.text);
  return texts;
}

// --- FakeMessagePump ---

void FakeMessagePump::ProcessPendingMessages() {
  ++calls_;
  if (hook_) hook_(calls_);
}

}  // namespace veltrane
