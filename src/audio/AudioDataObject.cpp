/*
 * Turns the JSON clip list into AudioData entries and gives them their clips. Load fetches the
 * asset text, FromJson parses it and hands each array element to ReadEntry, and Load then fills
 * audioClip in a second pass. A bad element costs only itself, while a root without the list gives
 * an empty object.
 */
#include "audio/AudioDataObject.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace Zorvik::Audio {

namespace {

using Engine::Log;
using nlohmann::json;

std::optional<AudioData> ReadEntry(const json& entry, std::size_t index) {
    if (!entry.is_object()) {
        Log::Warning("audio list entry ", index, " is not an object");
        return std::nullopt;
    }
    const auto type = entry.find("clipType");
    // A missing or non-string clipType becomes an empty optional, so it shares one rejection with
    // unknown names. get<std::string> would throw on another JSON type.
    const auto parsed = type != entry.end() && type->is_string()
                            ? ParseAudioClipsType(type->get<std::string>())
                            : std::optional<AudioClipsType>();
    if (!parsed) {
        Log::Warning("audio list entry ", index, " has no known clipType");
        return std::nullopt;
    }
    AudioData data;
    data.clipType = *parsed;
    const auto reference = entry.find("audioAssetReference");
    if (reference == entry.end() || !reference->is_string() || reference->get<std::string>().empty()) {
        Log::Warning("audio list entry ", index, " (", ToString(data.clipType), ") names no clip");
        return std::nullopt;
    }
    data.audioAssetReference = reference->get<std::string>();
    // An absent volume keeps the default 1 of AudioData. A number is clamped: 1.7 becomes 1 and
    // -0.2 becomes 0.
    if (const auto volume = entry.find("volume"); volume != entry.end()) {
        if (volume->is_number())
            data.volume = std::clamp(volume->get<float>(), 0.0f, 1.0f);
        else
            Log::Warning("audio list entry ", index, " has a volume that is not a number: 1 is used");
    }
    return data;
}

}  // namespace

AudioDataObject AudioDataObject::FromJson(std::string_view text) {
    AudioDataObject object;
    // The false turns exceptions off: malformed text gives a discarded value, which is no object
    // and so ends in the warning below.
    const json root = json::parse(text, nullptr, false);
    const auto list = root.is_object() ? root.find("audiosDataList") : root.end();
    if (!root.is_object() || list == root.end() || !list->is_array()) {
        Log::Warning("the audio list has no audiosDataList array: no sounds");
        return object;
    }
    for (std::size_t i = 0; i < list->size(); ++i)
        if (auto data = ReadEntry((*list)[i], i)) object.audiosDataList.push_back(std::move(*data));
    return object;
}

AudioDataObject AudioDataObject::Load(const Engine::Resources& resources, std::string_view path) {
    const auto text = resources.LoadText(path);
    if (!text) {
        Log::Warning("the audio list ", path, " is missing: no sounds");
        return {};
    }
    AudioDataObject object = FromJson(*text);
    // An entry whose clip fails to load stays in the list with an empty audioClip, so a lookup by
    // type still finds it.
    for (AudioData& data : object.audiosDataList) {
        data.audioClip = resources.LoadAudioClip(data.audioAssetReference);
        if (!data.audioClip)
            Log::Warning("no audio clip ", data.audioAssetReference, " for ", ToString(data.clipType));
    }
    return object;
}

}  // namespace Zorvik::Audio
