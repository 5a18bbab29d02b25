/*
 * Turns the mediation's state into rectangles, draws them, and carries a tap back to the
 * mediation. lay_out_ad_overlay builds one AdOverlay; draw_ad_overlay paints from it, and
 * target_at finds the piece under a point for tap_ad_overlay to act on. Since drawing and hit
 * testing read the same rectangles, what is seen is what is hit. A full-screen advert and the
 * consent dialog exclude each other, while a banner may lie beneath either.
 */
#include "engine/render/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ads/ad_behaviour.h"
#include "engine/ads/ad_mediation.h"
#include "engine/render/draw_shapes.h"

namespace engine {

namespace {

constexpr Color kCurtain{0.07f, 0.07f, 0.11f, 0.97f};
constexpr Color kStamp{0.98f, 0.80f, 0.15f, 1.0f};
constexpr Color kInk{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kDarkInk{0.12f, 0.10f, 0.08f, 1.0f};
constexpr Color kSoftInk{0.75f, 0.78f, 0.85f, 1.0f};
constexpr Color kCloseFace{0.85f, 0.22f, 0.2f, 1.0f};
constexpr Color kBannerFace{1.0f, 0.93f, 0.55f, 1.0f};
constexpr Color kBannerRim{0.55f, 0.35f, 0.08f, 1.0f};
constexpr Color kAgreeFace{0.25f, 0.65f, 0.3f, 1.0f};
constexpr Color kDeclineFace{0.45f, 0.47f, 0.52f, 1.0f};

constexpr const char* kMark = "模拟广告";
constexpr const char* kMarkLatin = "SIMULATED AD";

PixelRect inside(const PixelRect& area, float x, float y, float w, float h) {
    // Fractions of the area, so the overlay keeps its look at any window size.
    return {{area.position.x + x * area.size.x, area.position.y + y * area.size.y},
            {w * area.size.x, h * area.size.y}};
}

// A negative `by` shrinks instead: a strip of 100 by 20 grown by -2 becomes 96 by 16 about the
// same middle.
PixelRect grown(const PixelRect& r, float by) {
    return {{r.position.x - by, r.position.y - by}, {r.size.x + 2 * by, r.size.y + 2 * by}};
}

std::string format_title(AdFormat format) {
    return format == AdFormat::RewardedVideo ? "激励视频 · REWARDED VIDEO" : "插屏广告 · INTERSTITIAL";
}

}  // namespace

AdOverlay::Target AdOverlay::target_at(Vec2 p) const {
    // Any point counts as the advert, even one outside its rectangles, so nothing beneath can be
    // tapped.
    if (full_screen) return full_screen->close.contains(p) ? Target::close : Target::advert;
    if (consent) {
        // The buttons lie inside the dialog's area and must be tested before it. Returning from
        // this block also keeps a banner below out of reach while the dialog is open.
        if (consent->agree.contains(p)) return Target::agree;
        if (consent->decline.contains(p)) return Target::decline;
        return consent->area.contains(p) ? Target::advert : Target::none;
    }
    if (banner) {
        // The close button lies within the strip, so testing the strip first would turn closing
        // into a click on the banner.
        if (banner->close.contains(p)) return Target::banner_close;
        if (banner->strip.contains(p)) return Target::banner;
    }
    return Target::none;
}

AdOverlay lay_out_ad_overlay(const AdMediation& adverts, const ScreenLayout& layout) {
    AdOverlay overlay;
    const PixelRect& area = layout.viewport;
    if (std::optional<FullScreenAdView> view = adverts.full_screen_advert()) {
        // Sized by width alone to stay square. In a viewport 400 wide the side is 44, and the
        // button runs from 345 to 389, which leaves a quarter of a side, 11 pixels, to the right
        // edge and to the top.
        const float side = 0.11f * area.size.x;
        const PixelRect close{{area.position.x + area.size.x - side * 1.25f, area.position.y + side * 0.25f},
                              {side, side}};
        overlay.full_screen = AdOverlay::FullScreen{*view, layout.shown, area, close};
    } else if (adverts.consent_dialog_open()) {
        // All three are fractions of the viewport, not of the dialog. The dialog spans 0.08 to
        // 0.92 across and 0.3 to 0.7 down; the buttons, at 0.14 to 0.48 and 0.52 to 0.86, must be
        // moved along with it to stay inside.
        overlay.consent = AdOverlay::Consent{inside(area, 0.08f, 0.3f, 0.84f, 0.4f),
                                             inside(area, 0.14f, 0.57f, 0.34f, 0.08f),
                                             inside(area, 0.52f, 0.57f, 0.34f, 0.08f)};
    }
    if (std::optional<BannerView> view = adverts.banner_view()) {
        // The banner's pixels are the game screen's; it sits at the edge of
        // the screen's safe area, across all the game fills, as a phone's
        // banner would (on a tall phone that is beyond the game screen).
        const PixelRect& shown = layout.shown;
        // Game pixels become window pixels: a banner 50 high at scale 2 takes 100, but no more
        // than the viewport's height and no less than one pixel.
        const float height = std::clamp(static_cast<float>(view->height) * layout.scale, 1.0f, area.size.y);
        const float top = view->at_top ? shown.position.y + layout.insets.top
                                       : shown.position.y + shown.size.y - layout.insets.bottom - height;
        const PixelRect strip{{shown.position.x, top}, {shown.size.x, height}};
        // The smaller of 60% of the strip's height and a tenth of the viewport's width: a strip
        // 100 high in a viewport 400 wide gets min(60, 40) = 40, set 8 pixels in from the right
        // end.
        const float side = std::min(height * 0.6f, area.size.x * 0.1f);
        const PixelRect close{{strip.position.x + strip.size.x - side * 1.2f, top + (height - side) / 2.0f},
                              {side, side}};
        overlay.banner = AdOverlay::Banner{*view, strip, close};
    }
    return overlay;
}

// Items are painted in the order they are appended. The banner therefore comes first and the
// advert or dialog covers it, the reverse of the order in which target_at tests them.
void draw_ad_overlay(const AdOverlay& overlay, const ScreenLayout& layout, std::vector<DrawItem>& items) {
    const float unit = layout.viewport.size.y / 100.0f;  // one hundredth of the game's height
    constexpr DrawLayer L = DrawLayer::advert;
    // `size` is in hundredths of the viewport's height: 2.6 in a viewport 1000 high gives letters
    // of 26 pixels.
    auto text = [&](const PixelRect& r, std::string s, Color c, float size, TextAlignment a) {
        items.push_back(text_in_rectangle(r, std::move(s), c, size * unit, a, L));
    };
    if (overlay.banner) {
        const AdOverlay::Banner& b = *overlay.banner;
        items.push_back(filled_rectangle(b.strip, kBannerRim, L));
        // The face laid over the full strip leaves a rim showing, 3 pixels in a viewport 1000 high
        // and at least 2 in a small one.
        items.push_back(filled_rectangle(grown(b.strip, -std::max(2.0f, unit * 0.3f)), kBannerFace, L));
        PixelRect words = b.strip;
        // The cross takes up 1.2 of its sides at the right end; giving up 1.4 keeps the centred
        // words clear of it.
        words.size.x -= b.close.size.x * 1.4f;
        // Dividing by `unit` turns pixels into the helper's units: with a unit of 10, a strip 50
        // high gives 5 * 0.4 = 2.0, below the limit of 2.4.
        text(words, std::string(kMark) + " · " + kMarkLatin + " · 横幅 BANNER", kDarkInk,
             std::min(2.4f, b.strip.size.y / unit * 0.4f), TextAlignment::middle_center);
        items.push_back(filled_rectangle(b.close, kBannerRim, L));
        text(b.close, "×", kInk, b.close.size.y / unit * 0.8f, TextAlignment::middle_center);
    }
    if (overlay.full_screen) {
        const AdOverlay::FullScreen& f = *overlay.full_screen;
        items.push_back(filled_rectangle(f.area, kCurtain, L));
        const PixelRect stamp = inside(f.content, 0.12f, 0.2f, 0.76f, 0.16f);
        items.push_back(filled_rectangle(stamp, kStamp, L));
        text(inside(stamp, 0.0f, 0.05f, 1.0f, 0.55f), kMark, kDarkInk, 6.0f, TextAlignment::middle_center);
        text(inside(stamp, 0.0f, 0.6f, 1.0f, 0.35f), kMarkLatin, kDarkInk, 3.0f,
             TextAlignment::middle_center);
        text(inside(f.content, 0.05f, 0.42f, 0.9f, 0.05f), format_title(f.view.format), kInk, 2.6f,
             TextAlignment::middle_center);
        // Rounded up, so 4.2 seconds reads 5 and 0 shows only when the time is up. A negative rest
        // counts as 0.
        const int seconds = static_cast<int>(std::ceil(std::max(0.0, f.view.seconds_left)));
        text(inside(f.content, 0.05f, 0.5f, 0.9f, 0.12f), std::to_string(seconds), kStamp, 10.0f,
             TextAlignment::middle_center);
        std::string note = "这不是真的广告 · no real advert is shown";
        if (f.view.format == AdFormat::RewardedVideo) {
            note = f.view.rewarded ? "奖励已发放 · REWARD GRANTED"
                                   : "看完可得奖励 · WATCH TO THE END FOR THE REWARD";
        }
        text(inside(f.content, 0.05f, 0.64f, 0.9f, 0.08f), note, kSoftInk, 2.2f,
             TextAlignment::middle_center);
        items.push_back(filled_rectangle(f.close, kCloseFace, L));
        text(f.close, "×", kInk, f.close.size.y / unit * 0.75f, TextAlignment::middle_center);
    } else if (overlay.consent) {
        const AdOverlay::Consent& c = *overlay.consent;
        // Dims all the game fills, not just the viewport, before the dialog goes on top.
        items.push_back(filled_rectangle(layout.shown, {0.0f, 0.0f, 0.0f, 0.55f}, L));
        items.push_back(filled_rectangle(c.area, kCurtain, L));
        text(inside(c.area, 0.05f, 0.06f, 0.9f, 0.2f), std::string(kMark) + " · " + kMarkLatin, kStamp, 3.0f,
             TextAlignment::middle_center);
        text(inside(c.area, 0.05f, 0.3f, 0.9f, 0.32f), "是否允许个性化广告？\nAllow personalised adverts?",
             kInk, 2.4f, TextAlignment::middle_center);
        items.push_back(filled_rectangle(c.agree, kAgreeFace, L));
        text(c.agree, "同意 AGREE", kInk, 2.2f, TextAlignment::middle_center);
        items.push_back(filled_rectangle(c.decline, kDeclineFace, L));
        text(c.decline, "拒绝 DECLINE", kInk, 2.2f, TextAlignment::middle_center);
    }
}

void tap_ad_overlay(AdMediation& adverts, AdOverlay::Target target) {
    switch (target) {
        case AdOverlay::Target::close:
            return adverts.tap_close();
        case AdOverlay::Target::advert:
            // target_at also answers `advert` for the bare face of the consent dialog. Without
            // this test a tap there would be passed on as a click on an advert.
            if (adverts.full_screen_advert()) adverts.tap_advert();
            return;
        case AdOverlay::Target::agree:
            return adverts.answer_consent_dialog(kAdConsentPersonalized);
        case AdOverlay::Target::decline:
            return adverts.answer_consent_dialog(kAdConsentNonPersonalized);
        case AdOverlay::Target::banner:
            return adverts.tap_advert();
        case AdOverlay::Target::banner_close:
            return adverts.tap_banner_close();
        case AdOverlay::Target::none:
            return;
    }
}

}  // namespace engine
