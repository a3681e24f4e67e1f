#pragma once

#include <functional>
#include <string>

namespace Zorvik::Platform {

enum class ImageSource { Gallery, Camera };

// Lets the player choose a picture, cropped to a square when asked.
class ImagePicker {
public:
    virtual ~ImagePicker() = default;

    // done receives the path of the picked image, or an empty path when the player cancelled.
    virtual void Pick(ImageSource source, bool squareCrop,
                      std::function<void(const std::string& path)> done) = 0;
};

}  // namespace Zorvik::Platform
