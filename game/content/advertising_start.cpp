/*
 * Fetches the world's AdManager and initialises it when the component starts.
 */
#include "game/content/advertising_start.h"

#include "game/services/ad_manager.h"

namespace Quillon {

void AdvertisingStart::start() {
    AdManager::Instance(world()).Init();
}

}  // namespace Quillon
