/*
 * Holds the table that pairs framework class names with functions making a default instance, so
 * start-up code can walk one list instead of naming the classes itself. The functions return
 * shared pointers to the common base, whichever way a class is made: some go through their own
 * create(), others straight through make_shared.
 */
#include "sv/FrameworkClasses.h"

#include "sv/display/MapSprite.h"
#include "sv/display/Mesh.h"
#include "sv/display/NinePatch.h"
#include "sv/display/Particles.h"
#include "sv/display/SpriteSheet.h"
#include "sv/gui/Button.h"
#include "sv/gui/Joystick.h"
#include "sv/gui/MessageBox.h"
#include "sv/gui/Panel.h"
#include "sv/layout/HBoxLayout.h"
#include "sv/manager/ShaderManager.h"
#include "sv/manager/SoundManager.h"
#include "sv/physics/PhysicsWorld.h"
#include "sv/tmx/TMXMap.h"
#include "sv/tmx/TMXMapLoader.h"
#include "sv/tmx/TMXMapView.h"
#include "sv/util/FpsMonitor.h"

namespace sv {

const std::vector<FrameworkClass>& frameworkExtraClasses() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good and later calls cost nothing. The names are views of string literals, which live as
    // long; a name put together at run time would dangle here. Order counts, because start-up
    // binds the entries from first to last. The lambdas run when an entry's construct is called,
    // so building the table makes no instances, and two calls of one entry give two objects.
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
        {"NinePatch", [] { return NinePatch::create(); }},
        {"Button", [] { return Button::create(); }},
        {"Joystick", [] { return Joystick::create(); }},
        {"Panel", [] { return Panel::create(); }},
        {"MessageBox", [] { return MessageBox::create(); }},
        {"HBoxLayout", [] { return HBoxLayout::create(); }},
        {"PhysicsWorld", [] { return std::make_shared<PhysicsWorld>(); }},
        // A body and a fixture take over platform objects: made here in a world of their own,
        // which they outlive as empty handles.
        {"PhysicsBody", [] { return PhysicsWorld().addBody(); }},
        {"PhysicsFixture", [] { return PhysicsWorld().addBody()->addCircle(0, 0, 1); }},
        {"Mesh", [] { return Mesh::create(); }},
        {"ShaderManager", [] { return std::make_shared<ShaderManager>(); }},
        {"Particles", [] { return Particles::create(); }},
        {"SoundManager", [] { return std::make_shared<SoundManager>(); }},
    };
    return classes;
}

}  // namespace sv
