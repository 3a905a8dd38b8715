/*
 * Lets operations be called by name on any framework object, looking first among those kept by the
 * object itself and then in its class's property table. Delegation builds on this: it stores in
 * the destination a forwarder that makes the same named call on the source.
 */
#include "sv/lang/Delegate.h"

#include <utility>

#include "sv/util/Failure.h"

namespace sv {

const Operation* OwnOperations::findOwnOperation(std::string_view name) const {
    const auto found = operations_.find(name);
    return found == operations_.end() ? nullptr : &found->second;
}

void OwnOperations::setOwnOperation(std::string name, Operation operation) {
    operations_[std::move(name)] = std::move(operation);
}

std::vector<std::string> OwnOperations::ownOperationNames() const {
    std::vector<std::string> names;
    for (const auto& entry : operations_) names.push_back(entry.first);
    return names;
}

namespace {

const Operation* ownOperation(const Object& object, std::string_view name) {
    const auto* own = dynamic_cast<const OwnOperations*>(&object);
    return own ? own->findOwnOperation(name) : nullptr;
}

const PropertyTable* classOperations(const Object& object) {
    const auto* holder = dynamic_cast<const HasProperties*>(&object);
    return holder ? &holder->properties() : nullptr;
}

}  // namespace

bool hasOperation(const Object& object, std::string_view name) {
    if (ownOperation(object, name)) return true;
    const PropertyTable* table = classOperations(object);
    return table && (table->findSetter(name) || table->findGetter(name));
}

// An object's own operation hides a setter or getter of the same name, and a setter hides a
// getter. A getter receives no arguments. The error call must not return, as no value follows it.
Value callOperation(Object& object, std::string_view name, const Arguments& arguments) {
    if (const Operation* own = ownOperation(object, name)) return (*own)(object, arguments);
    if (const PropertyTable* table = classOperations(object)) {
        if (const auto* setter = table->findSetter(name)) return (*setter)(object, arguments);
        if (const auto* getter = table->findGetter(name)) return (*getter)(object);
    }
    raiseError("no operation " + std::string(name) + " on " + PropertyUtil::className(object));
}

void delegate(Object& dest, const std::shared_ptr<Object>& src, std::optional<std::string_view> funcName) {
    auto* target = dynamic_cast<OwnOperations*>(&dest);
    assertThat(target != nullptr, "delegate: the destination keeps no operations of its own");
    assertThat(src != nullptr, "delegate: no object to delegate to");
    const auto forward = [&](std::string name) {
        // The forwarder does not keep the source alive, and looks the name up at each call, so an
        // operation replaced on the source later takes effect here too.
        target->setOwnOperation(name, [weak = std::weak_ptr<Object>(src), name](Object&, const Arguments& arguments) {
            const auto to = weak.lock();
            if (!to) raiseError("delegate: the object that " + name + " was delegated to is gone");
            return callOperation(*to, name, arguments);
        });
    };
    if (funcName) {
        forward(std::string(*funcName));
        return;
    }
    // Without a name, only the source's own operations of this moment are forwarded; those in its
    // class table have to be named one by one.
    if (const auto* own = dynamic_cast<const OwnOperations*>(src.get()))
        for (std::string& name : own->ownOperationNames()) forward(std::move(name));
}

}  // namespace sv
