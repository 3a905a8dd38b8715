/*
 * Gives service tests a controlled device, a full set of made-up settings and a captured log. A
 * test calls install() with a brand, works on the services it returns, and reads the log lines
 * gathered meanwhile. The device facts, the log sink, the game's globals and the installed
 * services are process-wide, so tear-down puts them back for the next test.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "game/GameGlobals.h"
#include "kit/KVN.h"
#include "services/ServiceSettings.h"
#include "services/Services.h"

// Every setting the services read, of the forms they take, with values that tell them apart.
inline services::ServiceSettings fullSettings() {
    // Related identifiers differ in their last digit, as in the Chartboost ones ending in 1, 2 and
    // 3, so a value taken for the wrong store shows up. The set is returned by value, so a test
    // can blank one entry without touching the others.
    services::ServiceSettings s;
    s.set("makerPackagePrefix", "com.example.maker");
    s.set("amberleafUrl", "http://maker.example");
    s.set("fbUrl", "http://social.example/maker");
    s.set("twitterUrl", "http://micro.example/maker");
    s.set("iosStoreId", "123456789");
    s.set("appStoreUrl", "http://store.example/ios/lines");
    s.set("googlePlayUrl", "http://store.example/play/lines");
    s.set("amazonUrl", "http://store.example/amazon/maker");
    s.set("facebookAppId", "111122223333444");
    s.set("facebookAppSecret", "s3cr3tX");
    s.set("facebookImageUrl", "http://maker.example/icon.png");
    s.set("facebookFanPageId", "5550001");
    s.set("facebookFanPageUrl", "http://social.example/lines");
    s.set("amberleafFanPageId", "5550002");
    s.set("amberleafFanPageUrl", "http://social.example/amberleaf");
    s.set("chartboostAppId", "aaaaaaaaaaaaaaaaaaaaaaa1");
    s.set("chartboostAppSignature", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb1");
    s.set("chartboostAppIdAndroid", "aaaaaaaaaaaaaaaaaaaaaaa2");
    s.set("chartboostAppSignatureAndroid", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb2");
    s.set("chartboostAppIdAmazon", "aaaaaaaaaaaaaaaaaaaaaaa3");
    s.set("chartboostAppSignatureAmazon", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb3");
    return s;
}

// The log kept line by line, the device facts and the services of one brand, put back after.
class ServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each line is copied into a string, as the view may not outlive the call. The previous
        // sink is returned here and kept for TearDown.
        savedSink = engine::setLogSink([this](std::string_view line) { log.emplace_back(line); });
    }
    // The services go first, while the globals and the sink they may use are still there. The sink
    // captures this fixture and must be replaced before the fixture is destroyed. The kit is
    // initialised last, after the injected facts are gone, so it no longer holds the test's
    // device.
    void TearDown() override {
        services::uninstallServices();
        game::resetGlobals();
        engine::setLogSink(savedSink);
        engine::injectDeviceFacts(std::nullopt);
        kit::KVN::init();
    }

    // The facts are injected before the kit is initialised, so that it starts on the test's screen
    // and brand. Brand and maker go to both the device facts and the setup, which keeps the two in
    // agreement. The reference returned is good until the services are uninstalled or installed
    // again.
    services::Services& install(const std::string& brand, const std::string& maker = "",
                                services::ServiceSettings settings = fullSettings(), bool amazonTarget = false,
                                const std::string& documents = "") {
        engine::injectDeviceFacts(engine::DeviceFacts{1024, 768, brand, maker});
        kit::KVN::init();
        services::ServicesSetup setup{brand, maker, std::move(settings), documents, amazonTarget};
        return services::installServices(std::move(setup));
    }

    // The lines of the log that mention `text`.
    std::vector<std::string> logLinesWith(const std::string& text) const {
        // A case-sensitive substring match that keeps the order of the log, so callers can check
        // both the number of matches and their text.
        std::vector<std::string> lines;
        std::copy_if(log.begin(), log.end(), std::back_inserter(lines),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
        return lines;
    }

    std::vector<std::string> log;
    engine::LogSink savedSink;
};
