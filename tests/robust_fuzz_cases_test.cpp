// The fuzzers' findings, replayed through the real programs: every input in
// tests/fuzz_cases/<program>/ becomes a script (fuzz/fuzz_input.h) that must
// run to its normal end with nothing on stderr. Also checks that the seeds
// the fuzzers start from are the demo scripts' own mouse messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz/fuzz_input.h"
#include "tests/support/robust.h"
#include "tests/support/run.h"

namespace {

fuzz::Menu menu_of(const std::string& name) { return programs::find(name)->menu; }

std::string mouse_lines(const std::string& script) {
    std::istringstream in(script);
    std::string line, out;
    while (std::getline(in, line))
        for (const bgi::MouseWord& m : bgi::kMouseWords)
            if (line.rfind(std::string(m.word) + " ", 0) == 0) out += line + "\n";
    return out;
}

TEST(RobustFuzzCases, SeedsCarryTheDemoScriptsMouseMessages) {
    for (const robust::Program& p : robust::programs()) {
        SCOPED_TRACE(p.name);
        const std::string demo = robust::demo_script(p);
        const std::string bytes = fuzz::encode_script(demo);
        const auto steps = fuzz::decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                        menu_of(p.name));
        // Both sides are filtered alike, so a lost or changed `pass` or `shot` line does not fail
        // the round trip, but a mouse line does.
        EXPECT_EQ(mouse_lines(fuzz::to_script(steps)), mouse_lines(demo));
    }
}

TEST(RobustFuzzCases, EveryFoundInputRunsToItsEnd) {
    const std::filesystem::path root = std::string(BGI_SOURCE_DIR) + "/tests/fuzz_cases";
    int cases = 0;
    for (const robust::Program& p : robust::programs()) {
        const auto dir = root / p.name;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            SCOPED_TRACE(entry.path().string());
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            const std::string b = bytes.str();
            const auto steps =
                fuzz::decode(reinterpret_cast<const std::uint8_t*>(b.data()), b.size(), menu_of(p.name));
            RunResult r = run_program(p.name, fuzz::to_script(steps));
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, "");
            ++cases;
        }
    }
    RecordProperty("cases", cases);
    // A missing or emptied folder must not pass as "nothing found".
    EXPECT_GT(cases, 0) << "no cases read from " << root.string();
}

}  // namespace
