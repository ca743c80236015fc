/*
 * Writes each recorded call as one line of text and picks the call whose answer goes wrong by how
 * that line begins. `withhold` and `spoil` fill the same plan, so the later one replaces the
 * earlier. `ask` runs `on_call` before it looks at the plan, so a plan made in there already
 * counts the current call.
 */
#include "host/journal.h"

namespace tumblewick::host {
namespace {

std::string call_text(std::string_view function, Journal::Arguments arguments) {
  std::string text = std::string(function) + "(";
  std::string_view separator;
  for (const std::string_view argument : arguments) {
    text.append(std::exchange(separator, ", ")).append(argument);
  }
  return text + ")";
}

}  // namespace

void Journal::withhold(std::string prefix, int occurrence) {
  plan_ = {Fault::Withheld, std::move(prefix), occurrence};
}

void Journal::spoil(std::string prefix, int occurrence) {
  plan_ = {Fault::Spoiled, std::move(prefix), occurrence};
}

void Journal::record(std::string_view function, Arguments arguments) {
  if (recording) keep(call_text(function, arguments));
}

Fault Journal::ask(std::string_view function, Arguments arguments) {
  if (!recording) return Fault::None;
  const std::string call = call_text(function, arguments);
  questions_.push_back(call);
  keep(call);
  // The count drops on a match alone: from 2, the first match leaves 1 and the second leaves 0,
  // which is due. Later matches go below 0 and stay unharmed.
  const bool is_due = call.starts_with(plan_.prefix) && --plan_.calls_to_go == 0;
  return is_due ? plan_.fault : Fault::None;
}

void Journal::keep(const std::string& call) {
  calls_.push_back(call);
  if (on_call) on_call(call);
}

}  // namespace tumblewick::host
