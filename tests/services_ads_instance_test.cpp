// The services' Instance accessors: the remembered object, else one in the
// scene, else a new object of the class's name that survives scene loads;
// never a dead one.
#include <gtest/gtest.h>

#include <string>

#include "game/content/static_entry_points.h"
#include "support/services_ads.h"

namespace {

using test_support::AdsWorld;

// Runs the same checks on each of the five services.
template <class T>
void check_made_on_first_use(const char* name) {
    // Five services share these checks, so the trace names the one that failed.
    SCOPED_TRACE(name);
    AdsWorld w;
    // The first scene is empty, which leaves nothing to be found and forces Instance to make the
    // object.
    w.world().scenes().add("start", [](engine::World&) {});
    w.world().scenes().add("Main", [](engine::World& world) { world.create_object("menu"); });
    w.world().load_scene_now("start");

    T& made = T::Instance(w.world());
    EXPECT_EQ(made.object().name(), name);
    EXPECT_EQ(&T::Instance(w.world()), &made) << "the same object on every call";
    EXPECT_EQ(T::instance.get(), &made);

    w.world().load_scene_now("Main");
    // Has to stop the test on failure: if the load had destroyed the service, the reference `made`
    // would dangle in the comparison below.
    ASSERT_TRUE(T::instance) << "the service survives scene loads";
    EXPECT_EQ(&T::Instance(w.world()), &made);

    w.world().destroy_immediate(made.object());
    EXPECT_FALSE(T::instance) << "a destroyed service is forgotten";
    // From here `made` refers to a destroyed object and must not be used. Only the new object's
    // name is checked, since its address could happen to equal the old one.
    T& again = T::Instance(w.world());
    EXPECT_EQ(again.object().name(), name);
}

TEST(AdServiceInstance, EachServiceIsMadeOnFirstUseAndSurvivesSceneLoads) {
    check_made_on_first_use<Quillon::AdManager>("AdManager");
    // The expected object name is the class name letter for letter, spelling included, so renaming
    // one without the other fails here.
    check_made_on_first_use<Quillon::vidoeScenes>("vidoeScenes");
    check_made_on_first_use<Quillon::interstitialScenes>("interstitialScenes");
    check_made_on_first_use<Quillon::bannerScenes>("bannerScenes");
    check_made_on_first_use<Quillon::AnalyticsEvents>("AnalyticsEvents");
}

TEST(AdServiceInstance, AnAuthoredServiceIsFoundAndKeptAcrossSceneLoads) {
    AdsWorld w;
    w.world().scenes().add("start", [](engine::World& world) {
        // The object is called "services" and not "AdManager", so it can only be found through its
        // component.
        world.create_object("services").add_component<Quillon::AdManager>();
    });
    w.world().scenes().add("Main", [](engine::World&) {});
    w.world().load_scene_now("start");
    Quillon::AdManager* authored = w.world().find("services")->get_component<Quillon::AdManager>();
    EXPECT_EQ(&Quillon::AdManager::Instance(w.world()), authored);
    w.world().load_scene_now("Main");
    EXPECT_EQ(&Quillon::AdManager::Instance(w.world()), authored);
}

TEST(AdServiceInstance, AnObjectNamedAdManagerIsGivenTheService) {
    AdsWorld w;
    // This object has the right name but no component; Instance has to add the service to it
    // instead of making a second object, which the count of one root confirms.
    engine::SceneObject& named = w.world().create_object("AdManager");
    Quillon::AdManager& ads = Quillon::AdManager::Instance(w.world());
    EXPECT_EQ(&ads.object(), &named);
    EXPECT_EQ(w.world().roots().size(), 1u) << "no second object was made";
}

TEST(AdServiceInstance, InstancesAreForgottenWithTheirWorld) {
    // The handles and the reward are static and outlive any one test, so what earlier tests left
    // behind is cleared first.
    Quillon::reset_static_entry_points();
    {
        engine::World world;
        // Declared after the world whose log it captures, so it is destroyed before that world.
        engine::LogCapture quiet(world.log());
        world.service<engine::AdMediation>().use_behaviour(test_support::test_ad_behaviour());
        Quillon::AdManager::Instance(world).Init();
        // One second covers both the start of the mediation and the 0.5 s load, so showVideo below
        // finds a video and stores its callback.
        test_support::run_for(world, 1.0f);
        Quillon::AdManager::Instance(world).showVideo([] {});
        ASSERT_TRUE(Quillon::AdManager::instance);
        ASSERT_TRUE(Quillon::vidoeScenes::instance);
        // These assertions prove that there is something to forget; otherwise the checks after the
        // block would pass for handles that were never set.
        ASSERT_TRUE(Quillon::vidoeScenes::callback);
    }
    // A new world must not meet the handles or the stored reward of the old one.
    EXPECT_FALSE(Quillon::AdManager::instance);
    EXPECT_FALSE(Quillon::vidoeScenes::instance);
    EXPECT_FALSE(Quillon::AnalyticsEvents::instance);
    // A reward left behind here could be run by a video in a later world, with captures that no
    // longer exist.
    EXPECT_FALSE(Quillon::vidoeScenes::callback);
    Quillon::reset_static_entry_points();
}

}  // namespace
