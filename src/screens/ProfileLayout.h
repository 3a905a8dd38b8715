#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "kit/KVN.h"

// The one form of the per-profile layout tables of the screens (credits list, menu, help,
// reward): a row per profile group, each in the group's own world units, and a change made on
// the group's high-resolution members (their list margins) and on 1136x640 (the list's x).
namespace screens {

enum class ProfileGroup { FourThree, IPhone, SixteenNine, SixteenTen };

// The group of the view, tested in the order 4:3, iPhone, 16:9, 16:10; none for a view that
// matches no profile.
inline std::optional<ProfileGroup> profileGroup() {
    if (kit::isGfx_4_3_768() || kit::isGfx_4_3_1536()) return ProfileGroup::FourThree;
    if (kit::isGfx_3_2_320() || kit::isGfxiPhoneRetina()) return ProfileGroup::IPhone;
    if (kit::isGfx_16_9_720() || kit::isGfx_16_9_1440()) return ProfileGroup::SixteenNine;
    if (kit::isGfx_16_10_800() || kit::isGfx_16_10_1600()) return ProfileGroup::SixteenTen;
    return std::nullopt;
}

// 2048x1536, 2560x1440 and 2560x1600; in the iPhone group 960x640 and 1136x640.
inline bool isHighResolutionMember() {
    return kit::isGfx_4_3_1536() || kit::isGfx_16_9_1440() || kit::isGfx_16_10_1600() || kit::isGfxiPhoneRetina();
}

template <class Row>
struct ProfileRow {
    Row row;
    // Applied on the group's high-resolution members.
    std::function<void(Row&)> highResolution;
};

template <class Row>
struct ProfileLayout {
    ProfileRow<Row> fourThree, iPhone, sixteenNine, sixteenTen;
    // Applied on 1136x640 after the iPhone group's high-resolution change.
    std::function<void(Row&)> wideIPhone;

    // A table whose 16:9 and 16:10 groups take the values of the 4:3 group (the menu's).
    static ProfileLayout sharingFourThree(ProfileRow<Row> fourThreeRow, ProfileRow<Row> iPhoneRow,
                                          std::function<void(Row&)> wide = {}) {
        ProfileLayout t{fourThreeRow, std::move(iPhoneRow), fourThreeRow, fourThreeRow, std::move(wide)};
        return t;
    }

    // The row of the view; none for a view of no profile group.
    std::optional<Row> pick() const {
        const auto group = profileGroup();
        if (!group) return std::nullopt;
        const ProfileRow<Row>* chosen = &fourThree;
        switch (*group) {
            case ProfileGroup::FourThree: chosen = &fourThree; break;
            case ProfileGroup::IPhone: chosen = &iPhone; break;
            case ProfileGroup::SixteenNine: chosen = &sixteenNine; break;
            case ProfileGroup::SixteenTen: chosen = &sixteenTen; break;
        }
        Row row = chosen->row;
        if (isHighResolutionMember() && chosen->highResolution) chosen->highResolution(row);
        if (kit::isGfx_16_9_640() && wideIPhone) wideIPhone(row);
        return row;
    }
};

// A scroll list's size in the units its widgets take: divided by the sprite scale.
inline std::pair<double, double> scrollListSize(double width, double height) {
    return {width / kit::GLOBAL_SCALE_X, height / kit::GLOBAL_SCALE_Y};
}

// The size or location of a list's own layer: divided once more by the kit's view scale, so that
// the list keeps its place and size on every member of a group.
inline std::pair<double, double> listLayerLength(double x, double y) {
    const auto [sx, sy] = scrollListSize(x, y);
    return {sx / kit::KVN::getScaleX(), sy / kit::KVN::getScaleY()};
}

}  // namespace screens
