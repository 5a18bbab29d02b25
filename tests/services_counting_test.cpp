// The counting-number display: curves, frames, the shown texts and fills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"
#include "game/services/change_type.h"
#include "game/services/tools.h"
#include "support/data_fresh_statics.h"
#include "support/data_holder.h"

namespace {

using Quillon::Tools;

// The fixture supplies a world with one text and one image for the counting display, which lives
// in the Tools singleton. ChangeTo sets up a count, UpdateText advances it by a given time or by
// the world's clock, and StartChange tells whether it is still running. Since Tools is shared by
// the whole process, the fixture builds on FreshGameStatics. The curves are also tested by
// themselves, without a world.
class CountingDisplay : public test_support::FreshGameStatics {
  protected:
    void SetUp() override {
        // An override replaces the base version, so the base set-up has to be called explicitly,
        // and it comes first.
        FreshGameStatics::SetUp();
        engine::SceneObject& bar = world.create_object("bar");
        // The world owns both components; these pointers are borrowed and become invalid when the
        // object is destroyed.
        text = &bar.add_component<engine::Text>();
        image = &bar.add_component<engine::Image>();
    }

    // The texts shown while the running count is advanced by `delta` until it ends.
    std::vector<std::string> shown_until_done(float delta, int max_frames = 1000) {
        // Empty texts and direct repeats are skipped, so the result lists the changes and not the
        // frames. max_frames ends the loop if a count never finishes.
        std::vector<std::string> shown;
        for (int i = 0; i < max_frames && Tools::Instance().StartChange(); ++i) {
            Tools::Instance().UpdateText(delta);
            if (!text->text.empty() && (shown.empty() || shown.back() != text->text))
                shown.push_back(text->text);
        }
        return shown;
    }

    engine::World world;
    // Declared after the world, so it is destroyed before the log it captures.
    engine::LogCapture quiet{world.log()};
    engine::Text* text = nullptr;
    engine::Image* image = nullptr;
};

TEST(Curves, GiveTheOffsetAtATime) {
    // The total time is 1 second in every row. offset is the whole-number change for the text,
    // fill_offset the fractional change for the fill.
    struct Case {
        Quillon::ChangeType type;
        int start, target;
        float time;
        int offset;
        float fill_offset;
    };
    // Only the text follows the curve; the fill is linear in all rows. At half time Easein gives
    // 0.5 * 0.5 * 100 = 25 for the text while the fill offset is 50.
    const Case cases[] = {
        {Quillon::ChangeType::Linear, 90, 100, 0.25f, 2, 2.5f},
        {Quillon::ChangeType::Linear, 100, 0, 0.255f, -25, -25.5f},  // towards zero, not down
        {Quillon::ChangeType::Easein, 0, 100, 0.5f, 25, 50.0f},
        {Quillon::ChangeType::Easein, 0, -100, 0.3f, -9, -30.0f},
        {Quillon::ChangeType::Easeout, 0, 100, 0.5f, 70, 50.0f},  // sin(pi/4) * 100 = 70.7
        {Quillon::ChangeType::Easeout, 0, -10, 0.9f, -9, -9.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(Quillon::to_int(c.type)) + " at " + std::to_string(c.time));
        auto curve = Quillon::make_change_type(c.type, c.start, c.target, 1.0f);
        // ChangeText and changeText are two different methods, told apart only by the case of
        // their first letter.
        EXPECT_EQ(curve->ChangeText(c.time), c.offset);
        EXPECT_FLOAT_EQ(curve->changeText(c.time), c.fill_offset);
    }
}

TEST_F(CountingDisplay, CountsUpAndEndsExactlyOnTheTargetEvenWhenFramesSkipValues) {
    image->set_fill_amount(0.0f);
    Tools::Instance().ChangeTo(90, 100, 1.0f, 100, text, image);
    EXPECT_EQ(text->text, "") << "nothing is shown before the first frame";
    // The offsets 2.5, 5 and 7.5 lose their fractions, giving 92, 95 and 97; the last frame lands
    // on the target itself.
    EXPECT_EQ(shown_until_done(0.25f), (std::vector<std::string>{"92%", "95%", "97%", "100%"}));
    EXPECT_FLOAT_EQ(image->fill_amount(), 1.0f);
    EXPECT_FALSE(Tools::Instance().StartChange());
    // The finished count leaves its target behind as startNum.
    EXPECT_EQ(Tools::Instance().startNum, 100);
}

TEST_F(CountingDisplay, ShowsEveryValueWithSmallFrames) {
    Tools::Instance().ChangeTo(90, 100, 1.0f, 100, text, image);
    const auto shown = shown_until_done(1.0f / 120.0f);
    // Each frame adds only about 0.08, so no value is skipped. There are ten texts and not eleven,
    // because the starting value 90 is never written.
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown.front(), "91%");
    EXPECT_EQ(shown.back(), "100%");
}

TEST_F(CountingDisplay, CountsDownWithTheShownValueLaggingUnderOne) {
    Tools::Instance().ChangeTo(100, 0, 1.0f, 100, text, image);
    Tools::Instance().UpdateText(0.255f);
    // The offset -25.5 is cut to -25, so the text shows 75 while the fill already stands at 74.5 /
    // 100.
    EXPECT_EQ(text->text, "75%");
    EXPECT_NEAR(image->fill_amount(), 0.745f, 1e-5f);
    EXPECT_EQ(shown_until_done(0.25f).back(), "0%");
    EXPECT_FLOAT_EQ(image->fill_amount(), 0.0f);
}

TEST_F(CountingDisplay, FillMovesOnlyWhenTheShownNumberChanges) {
    image->set_fill_amount(0.5f);
    Tools::Instance().ChangeTo(0, 10, 1.0f, 10, text, image);
    Tools::Instance().UpdateText(0.05f);  // offset 0.5: still 0
    // The fill would be 0.05 if it followed time alone; it keeps its old value until the number
    // changes.
    EXPECT_FLOAT_EQ(image->fill_amount(), 0.5f);
    EXPECT_EQ(text->text, "");
    Tools::Instance().UpdateText(0.07f);  // offset 1.2: 1
    EXPECT_EQ(text->text, "1%");
    // Once it moves, the fill uses the exact offset: 1.2 / 10 = 0.12, not 1 / 10.
    EXPECT_NEAR(image->fill_amount(), 0.12f, 1e-6f);
    // Each change of the number is logged once, without the percent sign.
    EXPECT_EQ(quiet.lines(), std::vector<std::string>{"1"});
}

TEST_F(CountingDisplay, ASecondCountReplacesTheFirstAtOnce) {
    engine::Text& other = world.create_object("other").add_component<engine::Text>();
    // The image is optional; a null pointer means there is no fill to update.
    Tools::Instance().ChangeTo(0, 100, 1.0f, 100, text, nullptr);
    Tools::Instance().UpdateText(0.5f);
    ASSERT_EQ(text->text, "50%");
    Tools::Instance().ChangeTo(10, 20, 1.0f, 100, &other, nullptr);
    // Two seconds overshoot the one-second count, which still ends on 20 and does not run past it.
    Tools::Instance().UpdateText(2.0f);
    // The replaced count is dropped where it stood and is not completed first.
    EXPECT_EQ(text->text, "50%");
    EXPECT_EQ(other.text, "20%");
}

TEST_F(CountingDisplay, FrameDrivenCountsUseTheTextsWorldClock) {
    Tools::Instance().ChangeTo(0, 100, 1.0f, 100, text, image);
    world.set_time_scale(0.0f);
    // With a time scale of 0 the frame adds no game time, although half a second is passed in.
    world.run_frame(0.5f);
    Tools::Instance().UpdateText();
    EXPECT_EQ(text->text, "") << "a paused game does not count";
    world.set_time_scale(1.0f);
    world.run_frame(0.25f);
    Tools::Instance().UpdateText();
    EXPECT_EQ(text->text, "25%");
    // With nothing to show on, only explicit steps advance the count.
    world.destroy_immediate(text->object());
    // The component went with its object, so the fixture's pointer must not be used again.
    text = nullptr;
    // Without a living text there is no world clock to read, so the count stays where it is but
    // remains running.
    Tools::Instance().UpdateText();
    EXPECT_TRUE(Tools::Instance().StartChange());
    // A step with an explicit time needs no text and can still finish the count.
    Tools::Instance().UpdateText(1.0f);
    EXPECT_FALSE(Tools::Instance().StartChange());
}

TEST_F(CountingDisplay, AFullValueOfZeroLeavesTheFillAlone) {
    image->set_fill_amount(0.3f);
    // The full value is what the fill is divided by; with 0 there is no ratio, so only the text is
    // updated.
    Tools::Instance().ChangeTo(0, 10, 1.0f, 0, text, image);
    Tools::Instance().UpdateText(0.5f);
    Tools::Instance().UpdateText(1.0f);
    EXPECT_EQ(text->text, "10%");
    EXPECT_FLOAT_EQ(image->fill_amount(), 0.3f);
}

TEST(IsInt, AcceptsAnOptionalSignAndDigitsOnly) {
    struct Case {
        const char* text;
        bool is_int;
    };
    // An empty string and a lone sign are accepted, so a true result does not promise that there
    // is a number to convert. Spaces, a trailing line break and the full-width digit are refused.
    const Case cases[] = {
        {"", true},     {"+", true},    {"-", true},    {"0", true},    {"-45", true},
        {"+007", true}, {"1.5", false}, {"1e3", false}, {"+-1", false}, {" 1", false},
        {"1 ", false},  {"12a", false}, {"1\n", false}, {"--", false},  {"１", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Tools::IsInt(c.text), c.is_int) << '"' << c.text << '"';
}

}  // namespace
