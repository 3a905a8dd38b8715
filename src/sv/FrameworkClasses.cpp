#include "sv/FrameworkClasses.h"

#include "sv/display/MapSprite.h"
#include "sv/display/SpriteSheet.h"
#include "sv/tmx/TMXMap.h"
#include "sv/tmx/TMXMapLoader.h"
#include "sv/tmx/TMXMapView.h"
#include "sv/util/FpsMonitor.h"

namespace sv {

const std::vector<FrameworkClass>& frameworkExtraClasses() {
    static const std::vector<FrameworkClass> classes = {
        {"TMXMap", [] { return std::make_shared<TMXMap>(); }},
        {"TMXTileset", [] { return std::make_shared<TMXTileset>(nullptr); }},
        {"TMXLayer", [] { return std::make_shared<TMXLayer>(nullptr); }},
        {"TMXObjectGroup", [] { return std::make_shared<TMXObjectGroup>(nullptr); }},
        {"TMXObject", [] { return std::make_shared<TMXObject>(); }},
        {"TMXMapLoader", [] { return std::make_shared<TMXMapLoader>(); }},
        {"MapSprite", [] { return MapSprite::create(); }},
        {"BackgroundSprite", [] { return BackgroundSprite::create(); }},
        {"TMXMapView", [] { return std::make_shared<TMXMapView>(); }},
        {"SpriteSheet", [] { return SpriteSheet::create(); }},
        {"FpsMonitor", [] { return std::make_shared<FpsMonitor>(); }},
    };
    return classes;
}

}  // namespace sv
