#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {
class AudioSource;
class World;
}  // namespace engine

namespace Quillon {

// The game's one sound player. Effects are asked for by name and obey the
// saved sound switch; they play as one-shots through the AudioSource on the
// same object, overlapping whatever it is playing. The object survives scene
// loads once the player has started.
//
// Music: play_music(name) follows the saved music switch. With music on it
// starts the named clip looping in the source's music slot (unless that clip
// is already playing there); with music off it stops the music. The main
// menu asks for "bgm" when nothing is playing, and the settings' music button
// asks after flipping the switch, so the switch is what the player hears.
class audioClips : public engine::ComponentOf<audioClips> {
  public:
    // Every sound the game can play; a clip's name is the name it is asked for by.
    std::vector<engine::AudioClipRef> clips;

    // Plays the named effect once, if the sound switch is on and a clip has the name.
    void play_sound(std::string_view name);
    void play_music(std::string_view name);
    // The first clip in `clips` with exactly this name; none if no clip has it.
    engine::AudioClipRef get_clip(std::string_view name) const;
    // Whether the sound source is playing (music or effects).
    bool is_playing() const;

  private:
    void start() override;
    engine::AudioSource* source() const;
};

// The game's sound clips, one per sound name. The empty name of
// Quillon::audio_click names no clip, as no sound asset can be nameless.
//
// With a world, each clip is made from its recipe in the world's content
// (sounds/<name>.json), synthesised when first played. A name without a
// usable recipe (a broken one is logged) gets a silent stand-in, as all
// clips get without a world: 1 s for effects, 60 s for the music.
std::vector<engine::AudioClipRef> make_game_sound_clips();
std::vector<engine::AudioClipRef> make_game_sound_clips(engine::World& world);

}  // namespace Quillon
