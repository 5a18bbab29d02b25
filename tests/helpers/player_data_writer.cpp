// Launches the game's data with a file-backed preference store in a given
// folder and earns coins forever, saving the player record after each one,
// until killed; the player-data kill test stops it with SIGKILL. Each run
// continues from the record the last run left. Once the record is loaded it
// writes "ready" to its standard output, then a '.' after every save, so that
// the killer can count the saves that returned before its signal.
//
// Usage: player_data_writer <folder>

#include <cstdio>
#include <memory>

#include "engine/prefs/file_preference_store.h"
#include "engine/world/world.h"
#include "tests/support/data_holder.h"
#include "tests/support/frames.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: player_data_writer <folder>\n");
        return 2;
    }
    engine::WorldOptions options;
    options.preferences = std::make_unique<engine::FilePreferenceStore>(
        engine::FilePreferenceStore::Options{.folder = argv[1]});
    engine::World world(std::move(options));
    Quillon::Holder& holder = test_support::add_holder(world);
    world.run_frame(test_support::kFrame);  // the holder starts and loads the record
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (;;) {
        holder.player_data.get_coin(1);
        std::fputc('.', stdout);
        std::fflush(stdout);
    }
}
