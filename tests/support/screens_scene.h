/*
 * Puts a complete set of game screens into a fresh engine world and leaves a test to drive them
 * frame by frame. The constructor installs the recorder, gives the holder a frame of its own,
 * writes the run state and player record, then builds the objects and wires them to each other by
 * pointer. A test may still change data after that; start() runs the level's first frame and run()
 * the later ones. Results are read from the recorder, the sound requests, the log and the loaded
 * scene names. The game's static entry points are shared by the whole process, so two of these
 * scenes must not overlap.
 */
#pragma once

// A level's overlay built by hand: the HUD with its buttons, the won and
// failed screens with their animators (the shipped clips), the video-skin
// offer, the remove-ads panel and, if asked for, a tutorial; a level
// controller; the holder with its sound player from the start scene; and an
// advertising stand-in that records requests and grants videos on demand.
// Scene loads are recorded by name instead of building anything.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/figures/ui_figure.h"
#include "engine/render/text_label.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite_catalogue.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"
#include "game/content/static_entry_points.h"
#include "game/data/holder.h"
#include "game/level/game_controller.h"
#include "game/opponents/boss_fight_helper.h"
#include "game/screens/game_ui_controller.h"
#include "game/screens/guide_controller.h"
#include "game/screens/mission_filed.h"
#include "game/screens/mission_success.h"
#include "game/screens/remove_ad_helper.h"
#include "game/screens/video_skin_helper.h"
#include "game/services/ads_and_analytics.h"
#include "game/services/audio_clips.h"
#include "tests/support/data_holder.h"
#include "tests/support/frames.h"

namespace test_support {

// Records what the screens ask of the advertising and analytics services.
// Like the real video placement it keeps only the latest reward callback.
class RecordingAds : public Quillon::AdsAndAnalytics {
  public:
    // Counts requests, not videos granted. ScreensScene::start() leaves this count and the next
    // one alone, though it empties the two lists below them.
    int video_requests = 0;
    int interstitials = 0;
    std::vector<bool> banner;
    std::vector<std::string> events;  // "level <state> <tag> <cause>" or "<id> <key> <value>"

    void showVideo(Reward reward) override {
        // Nothing is paid here: the callback waits until the test calls grant_video(), so the
        // state between request and reward can be looked at. A second request replaces a callback
        // still waiting.
        ++video_requests;
        reward_ = std::move(reward);
    }
    void showChaping() override { ++interstitials; }
    void bannerVisible(bool visible) override { banner.push_back(visible); }
    void event_lv(int state, const std::string& missionId, const std::string& cause) override {
        // The parts are joined by single spaces even when one is empty: state 1, mission "7" and
        // an empty cause give "level 1 7 " with a blank at the end, which an expected string must
        // include.
        events.push_back("level " + std::to_string(state) + " " + missionId + " " + cause);
    }
    void event_custom(const std::string& eventId, const std::string& key, const std::string& value) override {
        events.push_back(eventId + " " + key + " " + value);
    }
    // The video shown last grants its reward; false when none was asked for.
    bool grant_video() {
        if (!reward_) return false;
        // The callback runs from a local copy because it may itself ask for another video, which
        // would overwrite reward_ in the middle of the call. The held callback is not cleared, so
        // granting twice without a new request runs it twice.
        Reward reward = reward_;
        reward();
        return true;
    }

  private:
    Reward reward_;
};

// Everything here is read while the scene is being constructed; to change something later, go
// through data(), run_state() or the components.
struct ScreensOptions {
    int level = 3;  // the run state's choice_chapter_id
    int default_levels = 20;
    int line_levels = 6;
    int chapter_type = 0;
    Quillon::GameType game_type = Quillon::GameType::DEFAULT;
    // The skins of the catalogue, by name; `owned` marks those owned from the start.
    std::vector<std::string> skins = {"knight", "ninja", "pirate"};
    // Matched to skins by position. A shorter list is allowed, and the skins beyond its end count
    // as not owned.
    std::vector<bool> owned = {true, false, false};
    bool google = true;
    // The won screen's object stays active through the level, as its
    // closing clip expects; false builds it hidden.
    bool won_screen_active = true;
    bool tutorial = false;
    // An index into the skin list. The constructor unlocks this skin in the player record whatever
    // `owned` says, so a worn skin is never a locked one at the start.
    int use_skin = 0;  // the skin the hero wears, owned
    std::uint64_t seed = 11;
};

class ScreensScene {
  public:
    explicit ScreensScene(ScreensOptions options = {}) : options_(std::move(options)) {
        // Clears what an earlier test may have left in the statics before the new world's objects
        // register themselves.
        Quillon::reset_static_entry_points();
        engine::WorldOptions world_options;
        world_options.seed = options_.seed;
        world_ = std::make_unique<engine::World>(std::move(world_options));
        log_.emplace(world_->log());
        auto recording = std::make_unique<RecordingAds>();
        // The plain pointer is taken before ownership moves to the service in the world; it stays
        // good while that service keeps the recorder.
        ads_ = recording.get();
        world_->service<Quillon::ScreenServices>().install(std::move(recording));
        register_scenes();
        add_holder_from_start_scene();
        // The holder gets this frame before the level exists. The run state and record are written
        // afterwards, so nothing the holder sets up in its first frame can overwrite the options.
        world_->run_frame(kFrame);
        Quillon::Quillon::instance().choice_chapter_id = options_.level;
        data().chapter_type = options_.chapter_type;
        data().skinMessage->at(static_cast<std::size_t>(options_.use_skin)).skin_unlock = true;
        data().use_skin = options_.use_skin;
        {
            // The build object lives for this block alone, so the overlay is put together and
            // wired as one step that ends before the constructor returns.
            engine::World::Build build(*world_);
            build_level();
        }
    }
    ~ScreensScene() {
        // The log capture hangs on the world's log and has to go first. The statics are reset
        // last, so objects torn down with the world can still reach them.
        log_.reset();
        world_.reset();
        Quillon::reset_static_entry_points();
    }
    // The scene recorders capture `this`, and the accessors hand out pointers into this world, so
    // a copy would be wired to the wrong scene.
    ScreensScene(const ScreensScene&) = delete;
    ScreensScene& operator=(const ScreensScene&) = delete;

    // Runs the first frame of the level: every component starts.
    void start() {
        world_->run_frame(kFrame);
        // Drops what the first frame recorded, so that a test's expectations begin after it. The
        // request counts, the loaded scene names and the log are kept.
        ads_->events.clear();
        ads_->banner.clear();
        audio().clear_requests();
    }
    void run(float seconds) { run_for(*world_, seconds); }

    engine::World& world() { return *world_; }
    Quillon::Holder& holder() { return *holder_; }
    Quillon::PlayerData& data() { return holder_->player_data; }
    Quillon::Quillon& run_state() { return Quillon::Quillon::instance(); }
    RecordingAds& ads() { return *ads_; }
    // What the developer log got since the scene was built.
    const engine::LogCapture& log() const { return *log_; }
    Quillon::GameController& level() { return *level_; }
    Quillon::GameUIController& hud() { return *hud_; }
    Quillon::MissionSuccess& won() { return *won_; }
    Quillon::MissionFiled& lost() { return *lost_; }
    Quillon::VideoSkinHelper& offer() { return *offer_; }
    Quillon::RemoveAdHelper& remove_ad_panel() { return *remove_ad_panel_; }
    // Usable only with the `tutorial` option set, as is tutorial_hints(); otherwise the pointer
    // behind it is null.
    Quillon::GuideController& tutorial() { return *tutorial_; }
    Quillon::bossFightHelper& meter() { return *meter_; }
    engine::Animator& tutorial_hints() { return *tutorial_hints_; }

    // What the player heard: the one-shot sounds since the level started.
    std::vector<std::string> sounds() { return audio().one_shot_names(); }
    void clear_sounds() { audio().clear_requests(); }
    // The scenes asked for and loaded, by name, in order. Once one has
    // loaded, the overlay's objects are gone: read nothing of them after that.
    const std::vector<std::string>& loaded_scenes() const { return loaded_; }
    // The text of a named text or label of the overlay.
    std::string text(const std::string& path) const {
        // Paths start below the canvas, as in "success/panel/coins". The object must exist and
        // carry a Text or a TextLabel, since neither lookup is checked. The tutorial's objects
        // hang outside the canvas and are not found this way.
        engine::SceneObject* o = find(path);
        if (auto* t = o->get_component<engine::Text>()) return t->text;
        return o->get_component<engine::TextLabel>()->text;
    }
    engine::SceneObject* find(const std::string& path) const { return canvas_->transform().find(path); }
    // An object counts as shown when its parents are active too: "success/panel/coins" is active
    // itself but hidden while "success/panel" is off.
    bool shown(const std::string& path) const { return find(path)->active_in_hierarchy(); }

    static constexpr const char* kWonPanel = "success/panel";
    // Lies inside the won panel, so the offer cannot be shown unless that panel is open as well.
    static constexpr const char* kOfferPanel = "success/panel/videoSkin/panel";

  private:
    engine::HeadlessAudioDevice& audio() {
        // The cast is to a reference, so a world with another kind of audio device throws
        // std::bad_cast here instead of returning an empty sound list.
        return dynamic_cast<engine::HeadlessAudioDevice&>(world_->audio());
    }

    void register_scenes() {
        // Makes a scene builder that notes its name and creates nothing. Each builder holds its
        // own copy of the name, because it runs later, when the scene is loaded.
        auto recorder = [this](std::string name) {
            return [this, name](engine::World&) { loaded_.push_back(name); };
        };
        world_->scenes().add("start", recorder("start"));
        world_->scenes().add("Main", recorder("Main"));
        // Names other than "start" and "Main" come here. The view is copied into a string because
        // the builder outlives this call.
        world_->scenes().set_fallback([recorder](std::string_view name) -> engine::SceneRegistry::Builder {
            return recorder(std::string(name));
        });
    }

    void add_holder_from_start_scene() {
        holder_ = &add_holder(*world_, options_.default_levels, options_.line_levels);
        holder_->google = options_.google;
        Quillon::SkinList skins;
        for (std::size_t i = 0; i < options_.skins.size(); ++i) {
            // The size check comes first so that `owned` is not read past its end: with three
            // skins and owned = {true}, the second and third are added as not owned.
            skins.push_back(
                catalogue_skin(options_.skins[i], i < options_.owned.size() && options_.owned[i], "video"));
        }
        holder_->skin_data.skin = std::make_shared<Quillon::SkinList>(std::move(skins));
        Quillon::BaseHelper& names = holder_->base_helper;
        // With one name in each list, any pick from it has a known result.
        names.player_standby_animation_name = {"idle"};
        names.player_attack_animation_name = {"attack_slash"};
        names.player_celebrate_animation_name = {"celebrate"};
        names.player_failed_animation_name = {"failed"};
        add_sound_player(holder_->object(), *holder_);
        auto& sprites = world_->service<engine::SpriteCatalogue>();
        // The two pictures differ in size, so a size taken from the picture tells which one is in
        // use. The names must match tips_fram in build_hud().
        sprites.set_native_size("ui/tips_badge", {60, 60});
        sprites.set_native_size("ui/tips_video", {90, 40});
    }

    engine::SceneObject& child(engine::SceneObject& parent, const char* name, bool active = true) {
        engine::SceneObject& o = world_->create_object(name, &parent);
        o.set_active(active);
        return o;
    }
    // Gives the animator its state names but no clips; build_tutorial() passes an empty list and
    // adds clips by hand.
    engine::Animator& animator_on(engine::SceneObject& o, std::vector<std::string> states) {
        auto& animator = o.add_component<engine::Animator>();
        animator.states = std::move(states);
        return animator;
    }
    template <class T>
    T& component_on(engine::SceneObject& parent, const char* name, bool active = true) {
        return child(parent, name, active).template add_component<T>();
    }
    engine::UiFigure& figure_on(engine::SceneObject& parent, const char* name, const char* rig) {
        auto& figure = component_on<engine::UiFigure>(parent, name);
        figure.set_rig(rig);
        return figure;
    }

    void build_level() {
        level_ = &world_->create_object("level").add_component<Quillon::GameController>();
        level_->game_type = options_.game_type;
        canvas_ = &world_->create_object("canvas");
        canvas_->add_component<engine::Canvas>();
        // The HUD has to be built first: the won and failed screens store themselves and their
        // animators in hud_.
        build_hud();
        build_won_screen();
        build_failed_screen();
        engine::SceneObject& remove_ads = child(*canvas_, "removeADTips");
        remove_ad_panel_ = &remove_ads.add_component<Quillon::RemoveAdHelper>();
        animator_on(remove_ads, {"removeAdTipsIn", "removeAdTipsOut"});
        // Just this inner panel starts hidden; the object with the helper and the animator stays
        // active around it.
        child(remove_ads, "panel", false);
        if (options_.tutorial) build_tutorial();
    }

    void build_hud() {
        engine::SceneObject& hud = child(*canvas_, "hud");
        hud_ = &hud.add_component<Quillon::GameUIController>();
        hud_->chapter = &component_on<engine::Text>(hud, "title");
        engine::SceneObject& tips_group = child(hud, "tipsGroup");
        engine::SceneObject& tips = child(tips_group, "btnTips");
        tips.add_component<engine::Button>();
        component_on<engine::Image>(tips, "tips");
        hud_->btn_tips = &tips;
        hud_->tips_fram = {"ui/tips_badge", "ui/tips_video"};
        engine::SceneObject& remove_group = child(hud, "removeAdGroup");
        hud_->btn_remove_ad = &child(remove_group, "btnRemoveAd");
        hud_->btn_skip = &child(hud, "btnSkip");
        hud_->no_way = &child(hud, "noWay", false);
        // The whole meter starts inactive, its component and animator included, unlike the
        // remove-ads object, where only the panel is off.
        engine::SceneObject& meter = child(hud, "meter", false);
        meter_ = &meter.add_component<Quillon::bossFightHelper>();
        animator_on(meter, {"bossHelperIn", "bossFight", "bossFightNext"});
        child(meter, "panel");
        hud_->helper = meter_;
    }

    void build_won_screen() {
        engine::SceneObject& screen = child(*canvas_, "success", options_.won_screen_active);
        won_ = &screen.add_component<Quillon::MissionSuccess>();
        hud_->success = &screen;
        hud_->success_player = &animator_on(screen, {"missionSuccessIn", "missionSuccessOut"});
        // Hidden apart from the screen object, so the won screen can be active from the start, as
        // the options have it, with nothing of it visible.
        engine::SceneObject& panel = child(screen, "panel", false);
        won_->animation_player = &figure_on(panel, "banner", "banner_success");
        won_->player_animation_player = &figure_on(panel, "hero", "hero");
        won_->coin_text = &component_on<engine::Text>(panel, "coins");
        won_->get_text = &component_on<engine::Text>(panel, "earned");
        engine::SceneObject& double_button = child(panel, "double");
        double_button.add_component<engine::Image>();
        double_button.add_component<engine::Button>();
        won_->double_btn = &double_button;
        engine::SceneObject& next = child(panel, "next");
        next.add_component<engine::Button>();
        won_->next_btn = &next;
        won_->step_text = &component_on<engine::Text>(panel, "stepText");
        won_->step_fram = &component_on<engine::Image>(panel, "stepBar");
        won_->guide = &child(panel, "lineModeHint", false);
        engine::SceneObject& offer = child(panel, "videoSkin");
        offer_ = &offer.add_component<Quillon::VideoSkinHelper>();
        animator_on(offer, {"VideoSkinIn", "VideoSkinOut"});
        engine::SceneObject& offer_panel = child(offer, "panel", false);
        offer_->player = &figure_on(offer_panel, "preview", "hero");
        offer_->skip_button = &child(offer_panel, "skip", false);
        won_->video_skin = offer_;
    }

    void build_failed_screen() {
        // The reverse of the won screen: the object is off and its panel on, so activating the
        // object alone brings up everything inside.
        engine::SceneObject& screen = child(*canvas_, "failed", false);
        lost_ = &screen.add_component<Quillon::MissionFiled>();
        hud_->failed = &screen;
        hud_->failed_player = &animator_on(screen, {"missionFailedOut"});
        engine::SceneObject& panel = child(screen, "panel");
        lost_->animation_player = &figure_on(panel, "banner", "banner_failed");
        lost_->animation_player->set_animation_name("shibai");
        lost_->player_animation_player = &figure_on(panel, "hero", "hero");
    }

    // Three hint steps, each a clip of its own whose end allows the next advance.
    void build_tutorial() {
        // Created at the top level, not under the canvas, so find(), text() and shown() do not
        // reach it; use tutorial() and tutorial_hints().
        engine::SceneObject& guide = world_->create_object("guide");
        tutorial_ = &guide.add_component<Quillon::GuideController>();
        tutorial_hints_ = &animator_on(child(guide, "hand"), {});
        for (const char* hint : {"hint0", "hint1", "hint2"}) {
            engine::AnimationClip clip;
            clip.name = hint;
            clip.length = 0.5f;
            tutorial_hints_->add_clip(clip);
        }
        tutorial_->animatiom_player = tutorial_hints_;
        // These names must equal the clip names added above. A further step needs a clip, a name
        // here, a higher all_guide and a message in tiled_msg.
        tutorial_->animation_name = {"hint0", "hint1", "hint2"};
        tutorial_->all_guide = 3;
        tutorial_->tiled = &component_on<engine::TextLabel>(guide, "tiled");
        tutorial_->tiled_msg = {"点击这里", "再点这里", "最后一步"};
    }

    ScreensOptions options_;
    // Owns the objects that the plain pointers below refer to. It is declared before log_ so that,
    // if the constructor throws, the capture is still destroyed ahead of the world.
    std::unique_ptr<engine::World> world_;
    std::optional<engine::LogCapture> log_;
    RecordingAds* ads_ = nullptr;
    std::vector<std::string> loaded_;
    Quillon::Holder* holder_ = nullptr;
    Quillon::GameController* level_ = nullptr;
    engine::SceneObject* canvas_ = nullptr;
    Quillon::GameUIController* hud_ = nullptr;
    Quillon::MissionSuccess* won_ = nullptr;
    Quillon::MissionFiled* lost_ = nullptr;
    Quillon::VideoSkinHelper* offer_ = nullptr;
    Quillon::RemoveAdHelper* remove_ad_panel_ = nullptr;
    Quillon::GuideController* tutorial_ = nullptr;
    engine::Animator* tutorial_hints_ = nullptr;
    Quillon::bossFightHelper* meter_ = nullptr;
};

}  // namespace test_support
