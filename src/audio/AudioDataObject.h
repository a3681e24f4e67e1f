#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioClipsType.h"
#include "engine/Audio.h"
#include "engine/Resources.h"

namespace Zorvik::Audio {

// One sound of the clip list: which clip plays for a type, and how loud.
struct AudioData {
    AudioClipsType clipType = AudioClipsType::BGMusic;
    float volume = 1;
    // The clip's asset name under audio/.
    std::string audioAssetReference;
    // Empty when the asset could not be found.
    std::optional<Engine::AudioClip> audioClip;
};

// The clip list, kept as the asset "audio/AudioDataObject":
//   {"audiosDataList": [{"clipType": "DiceRoll", "volume": 0.8, "audioAssetReference": "DiceRoll"}]}
struct AudioDataObject {
    static constexpr std::string_view AssetPath = "audio/AudioDataObject";

    std::vector<AudioData> audiosDataList;

    // The entries of the asset text in their order, clips not loaded. An entry with an unknown type
    // or without a reference is skipped, a missing volume is 1 and volumes are kept within 0..1;
    // every problem is logged. Text that is not such an object gives an empty list.
    static AudioDataObject FromJson(std::string_view text);
    // FromJson of the asset, then each entry's clip loaded from `resources`.
    static AudioDataObject Load(const Engine::Resources& resources, std::string_view path = AssetPath);
};

}  // namespace Zorvik::Audio
