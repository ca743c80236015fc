// The stand-in engine's record of a run, and the place to make one of its answers go wrong.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tumblewick::host {

enum class Fault { None, Withheld, Spoiled };

// A call, in either direction, reads like "editor_add_plugin(MyEditorPluginBase)".
using Calls = std::vector<std::string>;

class Journal {
 public:
  using Arguments = std::initializer_list<std::string_view>;

  // While off, no call is kept and no answer goes wrong. Errors are always kept.
  bool recording = true;
  // Runs inside each recorded call, before the engine acts on it.
  std::function<void(const std::string& call)> on_call;

  // The `occurrence`-th call from now on that starts with `prefix` gets null, 0 or no effect.
  void withhold(std::string prefix, int occurrence = 1);
  // The same call gets a wrong answer instead, where the engine has one to give.
  void spoil(std::string prefix, int occurrence = 1);

  void record(std::string_view function, Arguments arguments = {});
  // Records a call whose answer can go wrong, and says whether this one does.
  Fault ask(std::string_view function, Arguments arguments = {});
  // Records a misuse that a real engine would log, or crash on.
  void error(std::string text) { errors_.push_back(std::move(text)); }

  Calls take_calls() { return std::exchange(calls_, {}); }
  Calls take_questions() { return std::exchange(questions_, {}); }
  std::vector<std::string> take_errors() { return std::exchange(errors_, {}); }

 private:
  struct Plan {
    Fault fault = Fault::None;
    std::string prefix;
    int calls_to_go = 0;
  };

  void keep(const std::string& call);

  Plan plan_;
  Calls calls_;
  Calls questions_;
  std::vector<std::string> errors_;
};

}  // namespace tumblewick::host
