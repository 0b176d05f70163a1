// Fuzzes the script reader: any bytes give commands or one "FILE:LINE: ..."
// error naming a line of the text; anything else aborts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bgi/backends/script_backend.h"

// Parses the input under the file name f and checks whichever outcome comes back: with no error
// each command's ranges are tested, otherwise the command list must be empty and the message
// prefix is taken apart. A broken rule aborts through fail, so later checks build on earlier ones.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    bgi::ParsedScript r = bgi::parse_script(text, "f");
    auto fail = [&](const char* why) {
        std::fprintf(stderr, "script reader: %s (error: %s)\n", why, r.error.c_str());
        std::abort();
    };
    if (r.error.empty()) {
        for (const bgi::ScriptCommand& c : r.commands) {
            if (c.kind == bgi::ScriptCommand::Mouse && (c.x < 0 || c.x > 65535 || c.y < 0 || c.y > 65535))
                fail("a coordinate out of range");
            if (c.kind == bgi::ScriptCommand::Pass && (c.count < 1 || c.count > 2147483647)) fail("a bad count");
        }
        return 0;
    }
    if (!r.commands.empty()) fail("commands beside an error");
    if (r.error.rfind("f:", 0) != 0) fail("no file name");
    const std::size_t colon = r.error.find(": ", 2);
    if (colon == std::string::npos || colon == 2) fail("no line number");
    long long line = 0;
    for (std::size_t i = 2; i < colon; ++i) {
        if (r.error[i] < '0' || r.error[i] > '9') fail("no line number");
        line = line * 10 + (r.error[i] - '0');
    }
    long long lines = 0;
    for (char c : text) lines += c == '\n';
    // A last line without a newline counts too: "a\nb" has two lines. Empty text has none, so an
    // error there fails below.
    if (!text.empty() && text.back() != '\n') ++lines;
    if (line < 1 || line > lines) fail("a line number outside the text");
    return 0;
}
