#pragma once

#include <optional>
#include <vector>

#include "engine/ads/ad_record.h"
#include "engine/render/draw_list.h"
#include "engine/render/screen_layout.h"

namespace engine {

class AdMediation;

// The simulated adverts as a player sees them over the game, laid out in
// window pixels; drawing and the pointer share one layout.
struct AdOverlay {
    struct FullScreen {
        FullScreenAdView view;
        PixelRect area;     // all the game fills: the game cannot be touched meanwhile
        PixelRect content;  // the viewport, where its words and close button sit
        PixelRect close;    // the close button
    };
    struct Consent {
        PixelRect area;
        PixelRect agree;
        PixelRect decline;
    };
    struct Banner {
        BannerView view;
        PixelRect strip;
        PixelRect close;
    };
    std::optional<FullScreen> full_screen;
    std::optional<Consent> consent;
    std::optional<Banner> banner;

    // The overlay's pieces that a tap can hit, topmost first.
    enum class Target { none, advert, close, agree, decline, banner, banner_close };
    Target target_at(Vec2 window_point) const;
};

AdOverlay lay_out_ad_overlay(const AdMediation& adverts, const ScreenLayout& layout);

// Appends the overlay's shapes and texts (layer DrawLayer::advert).
void draw_ad_overlay(const AdOverlay& overlay, const ScreenLayout& layout, std::vector<DrawItem>& items);

// What a tap on `target` does to the mediation: close the full-screen advert
// (a rewarded video closed before its end grants nothing), click it, answer
// the consent dialog, click or close the banner.
void tap_ad_overlay(AdMediation& adverts, AdOverlay::Target target);

}  // namespace engine
