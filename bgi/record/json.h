// json.h - the pieces the layer's JSON for the page is written with: the
// kept pass's calls (pass.cpp) and a pixel's history (writes.cpp). Each
// appends to out and allocates nothing once out has its capacity.
#pragma once

#include <charconv>
#include <string>
#include <string_view>

namespace bgi::json {

inline void put_int(std::string& out, long long v) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    out.append(digits, end);
}

// v[0],v[1],... of n ints.
inline void put_ints(std::string& out, const int* v, int n) {
    for (int j = 0; j < n; ++j) {
        if (j) out += ',';
        put_int(out, v[j]);
    }
}

// The comma and name before a field's value.
inline void key(std::string& out, const char* name) {
    out += ",\"";
    out += name;
    out += "\":";
}

// text as a JSON string: quotes and backslashes escaped, control bytes as \u00XX.
inline void put_string(std::string& out, std::string_view text) {
    out += '"';
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            const char* hex = "0123456789abcdef";
            const char esc[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            out.append(esc, 6);
        } else {
            out += ch;
        }
    }
    out += '"';
}

}  // namespace bgi::json
