#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Zorvik::Core {

// Blowfish in ECB mode over text, as the preference store keeps it: ASCII bytes, zero padding to
// whole 8-byte blocks, lower-case hex. ECB is kept on purpose: equal key names must map to equal
// stored names so entries can be looked up.
class BlowFishCypher {
public:
    static constexpr std::size_t kBlockSize = 8;
    static constexpr std::size_t kMaxKeyBytes = 56;

    // An error text for an empty key or one longer than 56 bytes.
    static std::variant<BlowFishCypher, std::string> Create(std::span<const std::uint8_t> key);

    BlowFishCypher(BlowFishCypher&&) noexcept;
    BlowFishCypher& operator=(BlowFishCypher&&) noexcept;
    ~BlowFishCypher();

    // Characters outside ASCII become '?'; an empty text gives an empty result.
    std::string Encrypt_ECB(std::string_view text) const;
    // Reads the hex leniently (see HexToByte), deciphers the whole blocks, reads bytes outside ASCII
    // as '?' and drops every NUL. A trailing partial block is ignored.
    std::string Decrypt_ECB(std::string_view hex) const;

    // In place, on whole blocks; `blocks` must hold a multiple of 8 bytes.
    void EncryptBlocks(std::span<std::uint8_t> blocks) const;
    void DecryptBlocks(std::span<std::uint8_t> blocks) const;

    // Two digits per byte: 0-9, then a-z and A-Z counting from 10 (the byte keeps the low 8 bits),
    // any other character as 0; a trailing odd digit is ignored. Stored data relies on this reading.
    static std::vector<std::uint8_t> HexToByte(std::string_view hex);
    static std::string ByteToHex(std::span<const std::uint8_t> bytes);

private:
    struct Schedule;
    explicit BlowFishCypher(std::unique_ptr<Schedule> schedule);

    std::unique_ptr<Schedule> schedule_;
};

}  // namespace Zorvik::Core
