// For the tests that link the library's code.
#pragma once

#include "binding/interface.h"
#include "host/engine.h"
#include "runtime/failure.h"
#include "tests/support/process.h"
#include "tests/support/reports.h"

namespace tumblewick::test {

// The text of the failure that leaves `body`.
std::string failure_of(const auto& body) {
  std::string text = "(no failure)";
  catch_failure(body, [&](Failure& failure) {
    const Payload payload = take_failure_payload(failure);
    text = payload_text(payload).value_or("(no text)");
  });
  return text;
}

// Runs `body` with the binding layer initialized on a stand-in engine, which it must leave clean.
void with_engine(const auto& body) {
  in_child_process([&] {
    host::Engine engine;
    initialize_binding_layer(host::get_proc_address, engine.library, 1, 2);
    engine.journal.take_calls();
    body(engine);
    engine.audit_leftovers();
    EXPECT_THAT(engine.journal.take_errors(), testing::IsEmpty());
    EXPECT_THAT(engine.reports, testing::IsEmpty());
  });
}

}  // namespace tumblewick::test
