// Without libFuzzer each fuzz target is a plain program that replays its seed corpora (the committed
// seeds and those generated into the build tree), so every build checks that the seeds still pass.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: " << argv[0] << " CORPUS_DIR...\n";
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (int arg = 1; arg < argc; ++arg) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(argv[arg], error))
            if (entry.is_regular_file()) files.push_back(entry.path());
        if (error) {
            std::cerr << "cannot read " << argv[arg] << ": " << error.message() << "\n";
            return 2;
        }
    }
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::cout << "replayed " << files.size() << " inputs\n";
    return 0;
}
