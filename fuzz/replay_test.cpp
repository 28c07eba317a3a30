// The fuzz corpus replayed in the ordinary build: every seed and every input that ever failed, through the
// entry points the fuzzers call, so that the parsers stay crash-free as they change. The data-window
// syntax target also reads every data object of the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "targets.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> filesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

void replay(vt::fuzz::Target run, const fs::path& file) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
}

class CorpusReplay : public ::testing::TestWithParam<vt::fuzz::NamedTarget> {};

TEST_P(CorpusReplay, EveryInputRunsThrough) {
    const vt::fuzz::NamedTarget& target = GetParam();
    const std::vector<fs::path> files = filesIn(fs::path(VANTOREL_FUZZ_CORPUS) / target.name);
    ASSERT_FALSE(files.empty()) << "no corpus for " << target.name;
    for (const fs::path& f : files) replay(target.run, f);
    // An empty input reaches every parser too.
    EXPECT_EQ(target.run(nullptr, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, ::testing::ValuesIn(vt::fuzz::kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataObjectReplay, EveryDataObjectOfTheProgramRunsThrough) {
    size_t seen = 0;
    for (const auto& dir : fs::directory_iterator(VANTOREL_SOURCE_DIR)) {
        const fs::path objects = dir.path() / "dataobjects";
        if (!dir.is_directory() || !fs::is_directory(objects)) continue;
        for (const fs::path& f : filesIn(objects)) {
            replay(vt::fuzz::dataWindowSyntax, f);
            ++seen;
        }
    }
    EXPECT_GT(seen, 0u);
}

}  // namespace
