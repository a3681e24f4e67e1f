#include "lobby/history/GameHistory.h"

#include <array>
#include <charconv>
#include <nlohmann/json.hpp>
#include <utility>

#include "core/JsonFields.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "l10n/LocalizationConstants.h"
#include "lobby/join/JoinArt.h"
#include "ui/Decor.h"
#include "ui/PopupArt.h"

namespace Zorvik::Lobby {

void from_json(const nlohmann::json& json, GameList& game) {
    Core::ReadField(json, "game_id", game.game_id);
    Core::ReadField(json, "rank", game.rank);
    Core::ReadField(json, "amount_won", game.amount_won);
}

void from_json(const nlohmann::json& json, GameHistoryData& data) {
    Core::ReadField(json, "user_id", data.user_id);
    // The list is all the answer carries.
    Core::ReadStrictField(json, "game_list", data.game_list);
}

void GameHistoryHandler::RequestGameHistory(Callback onSuccess, Callback onFail) {
    SetCallbacks(std::move(onSuccess), std::move(onFail));
    SendGetRequest();
}

void GameHistoryHandler::SendGetRequest() {
    CreateRestAPIParams(MethodPath);
    Get();
}

std::string HistoryItem::AmountText(float amount) {
    std::array<char, 64> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), amount, std::chars_format::fixed);
    if (error != std::errc{}) return "0";
    return std::string(buffer.data(), end);
}

void HistoryItem::SetData(const GameList& gameList) {
    if (gameId) gameId->SetText(std::to_string(gameList.game_id));
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal + std::string.
    std::string rankText = "#";
    rankText += std::to_string(gameList.rank);
    if (rank) rank->SetText(rankText);
    std::string amount = "<sprite=0>  ";
    amount += AmountText(gameList.amount_won);
    if (amountWon) amountWon->SetText(amount);
}

HistoryItem* BuildHistoryItem(Engine::GameObject* parent, Engine::Vec2 size) {
    Engine::GameObject* row = Engine::GameObject::Create("HistoryItem", parent);
    row->Rect().Center(size);
    Engine::Image* band = UI::AddDecor(row, "Background", size, {}, Engine::Color::Rgb(0xfdfbff),
                                       Engine::ImageShape::RoundedRect, 22);
    band->borderColor = Engine::Color::Rgb(0xd9ccff);
    band->borderWidth = 2;
    const float column = size.x / 3;
    // A small caption over each value.
    const auto text = [&](const char* name, const char* caption, float x, float fontSize, Engine::Color color,
                          bool bold) {
        const Engine::Vec2 box{column - 24, 26};
        UI::AddText(row, std::string(name) + "Caption", caption, box, {x, -size.y / 2 + 22}, 20,
                    Engine::Color::Rgb(0x8a80a8), true);
        return UI::AddText(row, name, "", {column - 24, size.y - 40}, {x, 12}, fontSize, color, bold);
    };
    auto* item = row->AddComponent<HistoryItem>();
    using Localization::LocalizationConstants;
    item->gameId = text("GameId", LocalizationConstants::Pick("GAME", "गेम"), -column, 32, UI::Body, false);
    item->rank = text("Rank", LocalizationConstants::Pick("RANK", "रैंक"), 0, 36, UI::Ink, true);
    Engine::Label* amount = text("AmountWon", LocalizationConstants::Pick("WON", "जीते"), column, 32,
                                 Engine::Color::Rgb(0x1f9d55), true);
    UseRupeeSprite(*amount);
    item->amountWon = amount;
    return item;
}

}  // namespace Zorvik::Lobby
