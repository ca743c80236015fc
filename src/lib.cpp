// Everything that the dynamic loader and the engine call: the class's create and free callbacks,
// the two load-time constructors that declare it, the level callbacks and the entry.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "binding/base.h"
#include "binding/class_name.h"
#include "binding/classes.h"
#include "binding/guard.h"
#include "binding/instance_binding.h"
#include "binding/interface.h"
#include "binding/level.h"
#include "binding/registry.h"
#include "binding/report.h"
#include "binding/state.h"
#include "binding/storage.h"
#include "engine/abi.h"
#include "runtime/failure.h"
#include "runtime/text.h"

namespace tumblewick {
namespace {

constexpr ClassName kClassName = class_name_from_ascii("MyEditorPluginBase");
constexpr ClassName kBaseClassName = editor_plugin_class_name();

// ---- Instances ----------------------------------------------------------------------------------

constexpr SourcePosition kNullObjectPosition{__FILE__, 46, 9};
constexpr SourcePosition kZeroIdPosition{__FILE__, 373, 46};

// Called by the engine, on any thread, for each new instance. The engine has no way to hear of a
// failure, so one ends the process.
engine::Object* create_instance(void* /*class_user_data*/) noexcept {
  engine::Object* object = nullptr;
  at_boundary([&] {
    const engine::Interface& api = binding.interface;
    object = api.classdb_construct_object(intern_class_name(kBaseClassName));
    if (object == nullptr) fail("instance base is null pointer", kNullObjectPosition);
    const auto id = instance_id_from_raw(api.object_get_instance_id(object));
    if (!id) fail("expected a value, but there is none: the instance id is 0", kZeroIdPosition);

    auto* block = new Storage(Storage::construct(object, *id));
    const engine::InstanceBindingCallbacks callbacks = make_binding_callbacks();
    api.object_set_instance(object, intern_class_name(kClassName), block);
    api.object_set_instance_binding(object, binding.library, block, &callbacks);
  });
  return object;
}

constexpr ReportSite kBorrowActiveSite{__FILE__, 380};
constexpr std::string_view kBorrowActiveExplanation =
    "The engine destroyed an object while its instance was borrowed (shared/exclusive).\n"
    "  This is a bug in your code that may cause UB and logic errors. Make sure that objects are "
    "not\n"
    "  destroyed while the extension holds a reference to them, or use their handle's safe free.\n"
    "  object: ";

void release_storage(Storage* block) { delete block; }

// Called by the engine, on any thread, as it destroys an instance's object. A failure ends the
// process.
void free_instance(void* /*class_user_data*/, void* instance) noexcept {
  at_boundary([&] {
    auto* storage = static_cast<Storage*>(instance);
    storage->mark_destroyed_by_godot();
    if (storage->is_borrowed()) {
      // The borrower still points into the block, so it stays allocated for good.
      report_error(format_text(kBorrowActiveExplanation, storage->base()), kBorrowActiveSite);
      return;
    }
    const std::unique_ptr<Storage, decltype(&release_storage)> block(storage, release_storage);
    block->drop();
  });
}

// ---- Declaring the class ------------------------------------------------------------------------

constexpr SourcePosition kPoisonedRegistryPosition{"src/lib", 8, 10};

void add_record(const ClassRegistration& record) noexcept {
  at_boundary([&] { plugin_registry.take(kPoisonedRegistryPosition)->append(record); });
}

}  // namespace

// The dynamic loader runs these two in the order of their priorities, before the engine calls the
// entry. A failure ends the process.

extern "C" [[gnu::constructor(101)]] void register_class_record() noexcept {
  add_record({.kind = RecordKind::ClassDef,
              .payload = {.class_def = {.create_fn = create_instance,
                                        .recreate_fn = nullptr,
                                        .base_class_name = kBaseClassName,
                                        .free_fn = free_instance}},
              .class_name = kClassName,
              .init_level = InitializationLevel::Editor});
}

extern "C" [[gnu::constructor(102)]] void register_editor_plugin_record() noexcept {
  add_record({.kind = RecordKind::EditorPluginMark,
              .payload = {},
              .class_name = kClassName,
              .init_level = InitializationLevel::Editor});
}

namespace {

// ---- Levels -------------------------------------------------------------------------------------

std::string level_context(std::string_view action, InitializationLevel level) {
  return format_text("failed to ", action, " GDExtension level `", level_name(level), "`");
}

bool guarded_level_init(InitializationLevel level) {
  return run_guarded([&] { return level_context("initialize", level); },
                     [&] { initialize_binding_level(level); });
}

bool guarded_level_deinit(InitializationLevel level) {
  return run_guarded([&] { return level_context("deinitialize", level); },
                     [&] { deinitialize_binding_level(level); });
}

// Called by the engine, one call at a time, as a level comes up or goes down. A failure of the
// level's work is reported, and the engine goes on unaware.

void initialize_level(void* /*user_data*/, std::uint32_t raw_level) noexcept {
  at_boundary([&] { guarded_level_init(level_from_raw(raw_level)); });
}

void deinitialize_level(void* /*user_data*/, std::uint32_t raw_level) noexcept {
  at_boundary([&] { guarded_level_deinit(level_from_raw(raw_level)); });
}

// ---- Loading ------------------------------------------------------------------------------------

constexpr std::string_view kLoadContext = "error when loading GDExtension library";
constexpr std::uint8_t kFirstConfiguration = 1;
constexpr std::uint8_t kSecondConfiguration = 2;

std::optional<engine::Bool> load_extension_library(engine::GetProcAddress get_proc_address,
                                                   engine::Library* library,
                                                   engine::InitializationRecord* record) {
  const auto load = [&]() -> engine::Bool {
    initialize_binding_layer(get_proc_address, library, kFirstConfiguration, kSecondConfiguration);
    record->minimum_level = level_to_raw(InitializationLevel::Scene);
    record->user_data = nullptr;
    record->initialize = initialize_level;
    record->deinitialize = deinitialize_level;
    return 1;
  };
  return run_guarded([] { return kLoadContext; }, load);
}

}  // namespace

// The one export, and the engine's first call. After a failure, which is reported, it answers 0 and
// the record is untouched.
extern "C" [[gnu::visibility("default")]] engine::Bool extension_library_init(
    engine::GetProcAddress get_proc_address, engine::Library* library,
    engine::InitializationRecord* record) noexcept {
  std::optional<engine::Bool> result;
  at_boundary([&] { result = load_extension_library(get_proc_address, library, record); });
  return result.value_or(0);
}

}  // namespace tumblewick
