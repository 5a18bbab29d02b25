#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Quillon {

// The dialog service of the start scene, kept across scene loads: short
// toast messages from any scene. Each call clones the message template,
// whose own animation ends by removing it; nothing is queued or limited.
class DialogController : public engine::ComponentOf<DialogController> {
  public:
    // The service, from its start until it is destroyed; empty otherwise.
    static engine::Ref<DialogController> instance;

    // Template of one message: a child "Tips" with a Text, and DialogItemHelper.
    engine::ObjectRef dialog_item;

    template <class V>
    void visit_fields(V& v) {
        v("dialog_item", dialog_item);
    }

    void show_dialog(std::string_view str);

    // Tests only: forget the published service.
    static void reset_instance_for_tests() { instance = nullptr; }

  private:
    void start() override;
    void on_destroy() override;
    void remap_references(const engine::CloneMap& map) override;
};

// Shows `text` through the dialog service if there is one; logs it otherwise.
void show_dialog_if_any(engine::World& world, std::string_view text);

}  // namespace Quillon
