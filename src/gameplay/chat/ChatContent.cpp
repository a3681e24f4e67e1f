/*
 * Draws the chat emoji from plain shapes and supplies the ready-made chat lines in English and
 * Hindi. Both kinds are picked by an id that starts at 1, and an id outside the range gives null.
 * A picture is built by Paint, which adds shapes through Painter to one root; later shapes cover
 * earlier ones, so the order of the calls is part of the drawing. The lines are read from the
 * language files again on every call of Taunts.
 */
#include "gameplay/chat/ChatContent.h"

#include <array>
#include <optional>

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SpriteFactory.h"
#include "l10n/Localizer.h"
#include "ui/Decor.h"

namespace Zorvik::GamePlay {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::ImageShape;
using Engine::Vec2;

constexpr std::array<std::string_view, EmojiCount> Names{"Smile", "Laugh", "Wink",       "Love",
                                                         "Wow",   "Cool",  "StarStruck", "ThumbsUp"};
// The order sets the ids: the first key is id 1. A key inserted in the middle changes what every
// later id means, in both languages.
constexpr std::array<std::string_view, 8> Keys{
    "CHAT_WELL_PLAYED", "CHAT_GOOD_LUCK", "CHAT_NICE_MOVE", "CHAT_HURRY_UP",
    "CHAT_CATCH_ME",    "CHAT_OOPS",      "CHAT_SO_CLOSE",  "CHAT_GOOD_GAME",
};

constexpr Color FaceYellow = Color::Rgb(0xffcc33);
constexpr Color FaceEdge = Color::Rgb(0xe09a12);
constexpr Color Feature = Color::Rgb(0x5a3210);
constexpr Color Tongue = Color::Rgb(0xff6b6b);

// Sizes and offsets below are fractions of the picture's size.
struct Painter {
    GameObject* root;
    float size;

    Image* Shape(const char* name, Vec2 fraction, Vec2 at, Color color, ImageShape shape = ImageShape::Circle,
                 float radius = 0) const {
        // At size 200 a shape of {0.12, 0.18} at {-0.17, -0.12} becomes 24 by 36 at {-34, -24}.
        // Negative y is up, so eyes have negative offsets and mouths positive ones.
        return UI::AddDecor(root, name, fraction * size, at * size, color, shape, radius * size);
    }
    void Face() const {
        Image* face = Shape("Face", {1, 1}, {}, FaceYellow);
        face->borderColor = FaceEdge;
        face->borderWidth = size * 0.05f;
        Shape("Shine", {0.22f, 0.14f}, {-0.2f, -0.3f}, Color::Rgb(0xffffff, 0.45f));
    }
    void Eyes(float y = -0.12f) const {
        Shape("LeftEye", {0.12f, 0.18f}, {-0.17f, y}, Feature);
        Shape("RightEye", {0.12f, 0.18f}, {0.17f, y}, Feature);
    }
    // A lower half-ellipse: a dark ellipse with the face colour covering its top half.
    void Smile(Vec2 fraction, float y, Color fill = Feature) const {
        Shape("Mouth", fraction, {0, y}, fill);
        // For id 1 the ellipse reaches from -0.03 to 0.31 and the cover from -0.03 to 0.14, which
        // leaves the lower half showing. The extra 0.02 of width hides the ellipse's sides. The
        // cover has to come second, or the mouth would lie over it.
        Shape("MouthCover", {fraction.x + 0.02f, fraction.y / 2}, {0, y - fraction.y / 4}, FaceYellow,
              ImageShape::Rect);
    }
};

void Paint(const Painter& p, int id) {
    switch (id) {
        case 1:
            p.Face();
            p.Eyes();
            p.Smile({0.5f, 0.34f}, 0.14f);
            break;
        case 2:
            p.Face();
            p.Shape("LeftEye", {0.16f, 0.05f}, {-0.17f, -0.13f}, Feature, ImageShape::RoundedRect, 0.02f);
            p.Shape("RightEye", {0.16f, 0.05f}, {0.17f, -0.13f}, Feature, ImageShape::RoundedRect, 0.02f);
            p.Shape("Mouth", {0.52f, 0.4f}, {0, 0.16f}, Feature);
            p.Shape("MouthCover", {0.56f, 0.2f}, {0, 0.06f}, FaceYellow, ImageShape::Rect);
            // Added after the cover and placed from 0.23 to 0.35, within the visible half of the
            // mouth, which ends at 0.36.
            p.Shape("Tongue", {0.26f, 0.12f}, {0, 0.29f}, Tongue);
            break;
        case 3:
            p.Face();
            p.Shape("LeftEye", {0.12f, 0.18f}, {-0.17f, -0.12f}, Feature);
            p.Shape("RightEye", {0.16f, 0.05f}, {0.17f, -0.12f}, Feature, ImageShape::RoundedRect, 0.02f);
            p.Smile({0.44f, 0.28f}, 0.16f);
            break;
        case 4: {
            p.Face();
            for (const float x : {-0.19f, 0.19f}) {
                p.Shape("HeartLeft", {0.12f, 0.12f}, {x - 0.05f, -0.15f}, Tongue);
                p.Shape("HeartRight", {0.12f, 0.12f}, {x + 0.05f, -0.15f}, Tongue);
                // Turned by 45 degrees, the square points downward and joins the two circles into
                // a heart.
                Image* tip = p.Shape("HeartTip", {0.13f, 0.13f}, {x, -0.1f}, Tongue, ImageShape::Rect);
                tip->gameObject()->Rect().rotation = 45;
            }
            p.Smile({0.42f, 0.3f}, 0.18f);
            break;
        }
        case 5:
            p.Face();
            p.Shape("LeftBrow", {0.16f, 0.04f}, {-0.17f, -0.3f}, Feature, ImageShape::RoundedRect, 0.02f);
            p.Shape("RightBrow", {0.16f, 0.04f}, {0.17f, -0.3f}, Feature, ImageShape::RoundedRect, 0.02f);
            p.Eyes(-0.1f);
            p.Shape("Mouth", {0.2f, 0.26f}, {0, 0.2f}, Feature);
            break;
        case 6:
            p.Face();
            p.Shape("Bridge", {0.64f, 0.05f}, {0, -0.14f}, Color::Rgb(0x1b1b1b), ImageShape::Rect);
            p.Shape("LeftLens", {0.28f, 0.2f}, {-0.17f, -0.1f}, Color::Rgb(0x1b1b1b), ImageShape::RoundedRect,
                    0.07f);
            p.Shape("RightLens", {0.28f, 0.2f}, {0.17f, -0.1f}, Color::Rgb(0x1b1b1b), ImageShape::RoundedRect,
                    0.07f);
            p.Shape("Glint", {0.08f, 0.04f}, {-0.23f, -0.15f}, Color::Rgb(0xffffff, 0.7f), ImageShape::Rect);
            p.Smile({0.4f, 0.24f}, 0.2f);
            break;
        case 7: {
            p.Face();
            // One star sprite is made and shared by both eyes.
            const auto star = Engine::SpriteFactory::Star(64, Color::Rgb(0xff8f00), 5, "EmojiStar");
            for (const float x : {-0.18f, 0.18f}) {
                Image* eye =
                    p.Shape("StarEye", {0.26f, 0.26f}, {x, -0.12f}, Color::White(), ImageShape::Rect);
                eye->sprite = star;
            }
            p.Smile({0.46f, 0.32f}, 0.17f);
            break;
        }
        // Takes any id that has no case above, so a new emoji needs its own case or it shows this
        // badge.
        default: {
            Image* badge = p.Shape("Badge", {1, 1}, {}, Color::Rgb(0x42a5f5));
            badge->borderColor = Color::Rgb(0x1565c0);
            badge->borderWidth = p.size * 0.05f;
            p.Shape("Fist", {0.36f, 0.34f}, {0.02f, 0.12f}, FaceYellow, ImageShape::RoundedRect, 0.08f);
            p.Shape("Thumb", {0.13f, 0.34f}, {-0.06f, -0.16f}, FaceYellow, ImageShape::RoundedRect, 0.06f);
            p.Shape("Cuff", {0.12f, 0.36f}, {-0.23f, 0.12f}, Color::Rgb(0xffffff), ImageShape::RoundedRect,
                    0.03f);
            // The lines sit at 0.04, 0.12 and 0.20, inside the fist, which spans -0.05 to 0.29.
            for (int i = 0; i < 3; ++i)
                p.Shape("Knuckle", {0.2f, 0.025f}, {0.08f, 0.04f + 0.08f * static_cast<float>(i)}, FaceEdge,
                        ImageShape::Rect);
            break;
        }
    }
}

// Gives the lines in the order of Keys, or an empty list and a warning when the file is missing or
// can't be decoded. If the third key is absent the list has two lines, so no later line slips into
// the place of id 3.
std::vector<std::string> ReadList(Localization::Localizer::SupportedLanguage language) {
    const std::string path = "Languages/" + Localization::Localizer::FileName(language);
    const std::optional<std::string> text = Engine::Resources::Current().LoadText(path);
    if (!text) {
        Engine::Log::Warning("Taunt lines missing: ", path);
        return {};
    }
    std::string error;
    const auto dictionary = Localization::Localizer::DecodeLanguageFile(*text, error);
    if (!dictionary) {
        Engine::Log::Warning("Taunt lines unreadable: ", path, " ", error);
        return {};
    }
    std::vector<std::string> lines;
    for (const std::string_view key : Keys) {
        const auto it = dictionary->find(key);
        // A missing line ends the list: ids after it have no entry in this language.
        if (it == dictionary->end()) break;
        lines.push_back(it->second);
    }
    return lines;
}

}  // namespace

std::span<const std::string_view> EmojiNames() { return Names; }

GameObject* BuildEmojiPicture(GameObject* parent, int id, float size) {
    // Checked before the root is created, so a refused id leaves no empty object under the parent.
    if (id < 1 || id > EmojiCount) return nullptr;
    GameObject* root = GameObject::Create("Emoji" + std::to_string(id), parent);
    root->Rect().Center({size, size});
    Paint(Painter{root, size}, id);
    return root;
}

std::span<const std::string_view> TauntKeys() { return Keys; }

// Counts the keys, not the lines read, so an id within this count may still have no entry in a
// language.
int TauntCount() { return static_cast<int>(Keys.size()); }

TauntLists Taunts() {
    using Language = Localization::Localizer::SupportedLanguage;
    return {ReadList(Language::English), ReadList(Language::Hindi)};
}

const std::string* EntryOf(const std::vector<std::string>& list, int id) {
    // Id 0 would pass the size check and read before the first entry, so the lower bound is tested
    // too. The result points into the list and holds only while the list lives unchanged.
    if (id < 1 || static_cast<std::size_t>(id) > list.size()) return nullptr;
    return &list[static_cast<std::size_t>(id) - 1];
}

}  // namespace Zorvik::GamePlay
