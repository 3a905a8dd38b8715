/*
 * Simulates a cloud store of strings, each found by a map and a key, held in memory and mirrored
 * to a backing file when one is named. The constructor loads that file; setString() and a
 * successful resolveConflict() write it again. A conflict opens in reportConflict(), which sets
 * the cloud's value aside in pending_ and tells the listener, and closes in resolveConflict(),
 * which settles the value that stays. File trouble is logged rather than returned to the caller.
 */
#include "services/android/KVNEXTAmazonGameCircle.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/data/AtomicFile.h"
#include "engine/data/KeptAside.h"
#include "engine/data/RecordText.h"

namespace services {

namespace {

void warn(const std::string& text) { engine::platformLog("[warn]\tgameCircle: " + text); }

std::string keyText(const std::string& map, const std::string& key) { return "\"" + map + "\", \"" + key + "\""; }

}  // namespace

KVNEXTAmazonGameCircle::KVNEXTAmazonGameCircle(std::string backingFile) : backingFile_(std::move(backingFile)) {
    if (!backingFile_.empty()) load();
}

void KVNEXTAmazonGameCircle::setConflictListener(ConflictListener listener) {
    record("setConflictListener()");
    listener_ = std::move(listener);
}

void KVNEXTAmazonGameCircle::setString(const std::string& map, const std::string& key, const std::string& value) {
    // Records the length in place of the value: "abc" shows as "3 bytes".
    record("setString(" + keyText(map, key) + ", " + std::to_string(value.size()) + " bytes)");
    strings_[{map, key}] = value;
    store();
}

std::string KVNEXTAmazonGameCircle::getString(const std::string& map, const std::string& key) const {
    const auto found = strings_.find({map, key});
    // A missing string and a stored empty one look the same to the caller.
    return found == strings_.end() ? std::string() : found->second;
}

bool KVNEXTAmazonGameCircle::resolveConflict(const std::string& map, const std::string& key, bool useLocalValue) {
    record("resolveConflict(" + keyText(map, key) + ", " + (useLocalValue ? "true" : "false") + ")");
    const auto found = pending_.find({map, key});
    // Also the answer to a second call for the same conflict, since the first one erased it.
    if (found == pending_.end()) return false;
    // strings_ already holds the local side, so only the cloud's value needs copying. It must
    // happen before the erase, which invalidates `found`.
    if (!useLocalValue) strings_[{map, key}] = found->second;
    pending_.erase(found);
    store();
    return true;
}

bool KVNEXTAmazonGameCircle::reportConflict(const std::string& map, const std::string& key, const std::string& localValue,
                                            const std::string& cloudValue) {
    // Both sides are in place before the listener runs, so it may call resolveConflict() from
    // within. A new conflict on the same key replaces the one still pending.
    strings_[{map, key}] = localValue;
    pending_[{map, key}] = cloudValue;
    // Called through a copy, so a listener that sets another listener does not destroy the
    // function it is running in.
    const auto listener = listener_;
    if (listener) listener(map, key, localValue, cloudValue);
    // Tells whether anyone was listening, not whether the conflict was resolved.
    return static_cast<bool>(listener);
}

// The file holds a list of { map = ..., key = ..., value = ... } records.
void KVNEXTAmazonGameCircle::load() {
    const engine::FileRead read = engine::readFileWhole(engine::posixFileSystem(), backingFile_);
    if (read.status == engine::ReadStatus::Missing) return;
    if (read.status != engine::ReadStatus::Ok) {
        warn(read.error);
        if (read.failedOnAFile()) keepBackingFileAside();
        return;
    }
    const auto parsed = engine::parseRecordText(read.text);
    if (!parsed) {
        warn(backingFile_ + " does not read; the store starts empty");
        return keepBackingFileAside();
    }
    int dropped = 0;
    for (const auto& [index, entry] : parsed.value()) {
        // An entry that is not a record leaves all three pointers null and is dropped. The test is
        // on pointers, so an empty string still counts as present.
        const engine::Record* record = entry.asRecord();
        const std::string* map = record ? record->getString("map") : nullptr;
        const std::string* key = record ? record->getString("key") : nullptr;
        const std::string* value = record ? record->getString("value") : nullptr;
        if (map && key && value) {
            // When a map and key occur twice, the later entry wins.
            strings_[{*map, *key}] = *value;
        } else {
            ++dropped;
        }
    }
    if (dropped > 0)
        warn(backingFile_ + ": " + std::to_string(dropped) +
             " entries without a string map, key and value are dropped");
}

// The next store would overwrite a file that did not read, and with it every saved game.
void KVNEXTAmazonGameCircle::keepBackingFileAside() {
    const engine::KeptAside kept = engine::keepAside(engine::posixFileSystem(), backingFile_);
    if (!kept.kept()) {
        warn(kept.error + "; the store is kept in memory only");
        // Clearing the name turns store() off, so the file that could not be moved is not
        // overwritten; the strings last only as long as this object.
        backingFile_.clear();
        return;
    }
    warn("kept " + backingFile_ + " aside as " + kept.path);
    keptAside_ = std::filesystem::path(kept.path).filename().string();
}

// Writes the complete list each time. Pending conflicts are not in it, so they are gone after a
// restart.
void KVNEXTAmazonGameCircle::store() const {
    if (backingFile_.empty()) return;
    engine::Record list;
    std::int64_t index = 1;
    for (const auto& [where, value] : strings_) {
        engine::Record entry;
        entry.set("map", where.first);
        entry.set("key", where.second);
        entry.set("value", value);
        list.set(index++, std::move(entry));
    }
    const auto text = engine::writeRecordText(list);
    if (!text) return warn("the store cannot be written: " + text.error().message);
    // A failed write leaves the strings in memory, and the next store() tries again with all of
    // them.
    if (const engine::FileError error = engine::writeFileAtomically(engine::posixFileSystem(), backingFile_, text.value());
        !error.empty())
        warn(error);
}

}  // namespace services
