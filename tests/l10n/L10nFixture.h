/*
 * Gives each localization test an isolated engine: SetUp makes a fresh temporary folder, installs
 * the log, preferences and resources as the current ones and builds the engine last, and TearDown
 * undoes this in reverse. A test writes its language and rule files through the fixture before it
 * first asks for the localizer, steps time with Frame, and searches the kept log lines with
 * Logged.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/SecuredPlayerPrefs.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "l10n/Localizer.h"

namespace Zorvik::Localization::Testing {

// Whether the UTF-8 text holds a letter or sign of the Devanagari block (U+0900..U+097F).
inline bool HasDevanagari(const std::string& text) {
    // U+0900..U+097F is encoded as E0 A4 80 to E0 A5 BF, so masking the second byte with 0xFE
    // accepts both A4 and A5. For example, U+0915 is E0 A4 95 and matches. Writing the bound as i
    // + 1 < size() keeps an empty string from underflowing.
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) == 0xE0 &&
            (static_cast<unsigned char>(text[i + 1]) & 0xFE) == 0xA4)
            return true;
    return false;
}

// An engine with a memory-only preference store and an assets folder of the test's own, so every
// test decides which language and rule files exist. Log lines are kept instead of printed.
class L10nFixture : public testing::Test {
protected:
    static constexpr double Dt = 1.0 / 60;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "zorvik-l10n-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable string
        // and holds the real folder name afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        log_.SetWritesToStderr(false);
        log_.AddListener([this](Engine::LogLevel level, std::string_view line) {
            lines_.push_back({level, std::string(line)});
        });
        Engine::Log::SetCurrent(&log_);
        Engine::Prefs::SetCurrent(&prefs_);
        resources_ = std::make_unique<Engine::Resources>(root_);
        Engine::Resources::SetCurrent(resources_.get());
        engine_ = std::make_unique<Engine::Engine>();
    }

    void TearDown() override {
        // The engine goes first, while the services it may still use are installed.
        engine_.reset();
        Engine::Resources::SetCurrent(nullptr);
        Engine::Prefs::SetCurrent(nullptr);
        Engine::Log::SetCurrent(nullptr);
        std::filesystem::remove_all(root_);
    }

    void Write(const std::string& name, const std::string& content) {
        const auto path = root_ / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    void Remove(const std::string& name) { std::filesystem::remove(root_ / name); }

    // english.json and hindi.json with the same keys.
    void WriteLanguages(const std::string& english, const std::string& hindi) {
        Write("Languages/english.json", english);
        Write("Languages/hindi.json", hindi);
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) engine_->Frame(Dt);
    }

    bool Logged(Engine::LogLevel level, const std::string& part) const {
        for (const auto& line : lines_)
            if (line.level == level && line.text.find(part) != std::string::npos) return true;
        return false;
    }

    struct Line {
        Engine::LogLevel level;
        std::string text;
    };

    std::filesystem::path root_;
    Engine::Log log_;
    std::vector<Line> lines_;
    Engine::Prefs prefs_;
    std::unique_ptr<Engine::Resources> resources_;
    std::unique_ptr<Engine::Engine> engine_;
};

}  // namespace Zorvik::Localization::Testing
